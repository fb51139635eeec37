#!/usr/bin/env bash
# Builds the Debian package (Release, installed under /usr) in build-package/ and checks it with
# lintian, which must report no error. Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CUVARIUM_PACKAGE_DIR:-$root/build-package}"
"$root/scripts/install-deps.sh"
CUVARIUM_BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_INSTALL_PREFIX=/usr \
    -DCUVARIUM_BUILD_TESTS=OFF -DCUVARIUM_BUILD_BENCH=OFF
rm -f "$build"/cuvarium_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/cuvarium_*.deb)
dpkg-deb --info "$package" | sed -n '/Package:/,$p'
lintian --fail-on error --info "$package"
echo "$package"
