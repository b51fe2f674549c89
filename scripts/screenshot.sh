#!/bin/sh
# Makes docs/screenshot.png, the window after a Build of its preset person, and
# docs/explanation.png, the explanation window, under Xvfb.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
[ -d build ] || ./scripts/setup.sh
cmake --build --preset release --target tormela-screenshot > /dev/null
runtime="$(mktemp -d)"
XDG_RUNTIME_DIR="$runtime" QT_SCALE_FACTOR=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/tools/tormela-screenshot" "$root/docs/screenshot.png" \
    "$root/docs/explanation.png"
rm -rf "$runtime"
