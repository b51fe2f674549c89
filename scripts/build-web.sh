#!/bin/sh
# Builds the browser page: one self-contained file, build-web/tormela.html, that opens in
# any current browser from file://, from any static server and with the network off.
# Installs the missing Debian packages first (emscripten, Node.js, and Qt for the native tool
# that writes the page's texts in the window's words).
# Usage: scripts/build-web.sh
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/setup.sh --web --no-build
cmake --preset web > /dev/null
cmake --build --preset web --parallel "${TORMELA_JOBS:-$(nproc)}" > /dev/null
echo "$root/build-web/tormela.html"
