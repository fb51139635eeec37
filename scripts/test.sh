#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DCUVARIUM_WERROR=ON -DCUVARIUM_BUILD_TESTS=ON
# Every C++ source is formatted as .clang-format says (scripts/check-format.sh --fix mends it).
"$root/scripts/check-format.sh"
cd "${CUVARIUM_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j2
