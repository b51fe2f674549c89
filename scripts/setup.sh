#!/bin/sh
# Installs the Debian packages the project needs, when any is missing: what building and
# running take, with --web also what the browser page takes, and with --tests also what the
# tests take (root or sudo only then; the browser page's test driver, puppeteer-core, comes
# from npm into tests/web/node_modules); then configures and builds the release build in
# build/ (with its tests with --tests), unless told --no-build.
# Usage: scripts/setup.sh [--tests] [--web] [--no-build]
set -eu

# Building and running the programs (and their Debian package).
BUILD_PACKAGES="
build-essential
cmake
pkg-config
qt6-base-dev
qt6-qpa-plugins
qt6-translations-l10n
libqt6sql6-sqlite
libsqlite3-dev
libcsv-dev
libpng-dev
libisal-dev
fonts-liberation
help2man
file
"

# The browser page: the core compiled to WebAssembly, and the Node.js emscripten runs on.
WEB_PACKAGES="
emscripten
nodejs
"

# The tests: GoogleTest, benchmarks, the X server and the accessibility bus, the sanitizer
# and fuzzing toolchain, the formatting check, the desktop files' validators, the package
# check, the PDF, clipboard and printing tools the window's commands are checked with, and
# the spreadsheet program the register's export for spreadsheets is read back by, and the
# browser the page is driven in.
TEST_PACKAGES="
libgtest-dev
libbenchmark-dev
xvfb
xauth
xdotool
x11-xkb-utils
dbus-daemon
at-spi2-core
python3-pyatspi
clang
libclang-rt-14-dev
clang-format
util-linux
desktop-file-utils
appstream
dpkg-dev
lintian
x11-utils
poppler-utils
xclip
cups
printer-driver-cups-pdf
libreoffice-calc-nogui
chromium
npm
"

packages="$BUILD_PACKAGES"
tests=OFF
build=yes
for argument in "$@"; do
    case "$argument" in
    --tests)
        packages="$packages $WEB_PACKAGES $TEST_PACKAGES"
        tests=ON
        ;;
    --web) packages="$packages $WEB_PACKAGES" ;;
    --no-build) build=no ;;
    *)
        echo "usage: $0 [--tests] [--web] [--no-build]" >&2
        exit 2
        ;;
    esac
done

# A package counts as there when it is installed or an installed package provides it (as
# NodeSource's nodejs provides npm, and conflicts with Debian's).
provided="$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    sed -n 's/^ii  *//p' | tr ',' '\n' | sed 's/(.*//; s/:.*//; s/ //g')"
missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
        ! printf '%s\n' "$provided" | grep -qx "$package"; then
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

cd "$(dirname "$0")/.."
if [ "$tests" = ON ] && [ ! -d tests/web/node_modules/puppeteer-core ]; then
    # The version the lock file names, without running any package's install scripts.
    (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts)
fi

if [ "$build" = yes ]; then
    # Without the test packages the tests cannot even be configured.
    cmake --preset release -DBUILD_TESTING="$tests" > /dev/null
    cmake --build --preset release --parallel "$(nproc)" > /dev/null
fi
