#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those that are
# missing, so that a second run costs a second. Packages named as arguments are added to the list.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl1-mesa-dev libpugixml-dev
    qt6-qpa-plugins fonts-dejavu-core
    # the formatting check of the test command
    clang-format
    # HTTPS of the update check: Qt's OpenSSL backend (in libqt6network6) loads libssl3 and
    # verifies servers against the system's trust store.
    libssl3 ca-certificates
    # The command icons: Breeze's pictures are compiled in as the fallback theme and drawn by Qt's
    # SVG icon engine; the application icon's fixed sizes are rendered at build time.
    breeze-icon-theme libqt6svg6 librsvg2-bin
    # test_install validates the desktop entry and the metadata and builds a MIME database;
    # test_package builds the Debian package (dpkg-shlibdeps) and runs lintian on it.
    desktop-file-utils appstream shared-mime-info dpkg-dev lintian
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
