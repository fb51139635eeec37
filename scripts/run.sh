#!/usr/bin/env bash
# Installs what is missing, builds, and starts Cuvarium with the given arguments (a cellar document).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${CUVARIUM_BUILD_DIR:-$root/build}/src/app/cuvarium" "$@"
