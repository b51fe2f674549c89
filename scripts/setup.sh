#!/bin/sh
# Installs the Debian packages the project needs, when any is missing, and builds it.
# Usage: scripts/setup.sh [build-dir]
set -eu

PACKAGES="build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins libgtest-dev libbenchmark-dev \
libcsv-dev libpng-dev fonts-liberation xvfb xauth xdotool x11-xkb-utils clang libclang-rt-14-dev \
util-linux desktop-file-utils appstream help2man dpkg-dev file lintian x11-utils \
qt6-translations-l10n libqt6sql6-sqlite"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        run_as_root=""
    elif command -v sudo >/dev/null 2>&1; then
        run_as_root="sudo"
    else
        echo "Missing packages:$missing; run this script as root or install sudo." >&2
        exit 1
    fi
    $run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
