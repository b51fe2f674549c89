#!/bin/sh
# Makes the README's pictures under Xvfb: docs/screenshot.png, the window after a Build of its
# preset person; docs/explanation.png, the explanation window; docs/register.png and
# docs/comparison.png, the register window and a comparison, from made-up people.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
[ -d build ] || ./scripts/setup.sh
cmake --build --preset release --target tormela-screenshot tormela-register-screenshots > /dev/null
runtime="$(mktemp -d)"
XDG_RUNTIME_DIR="$runtime" QT_SCALE_FACTOR=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/tools/tormela-screenshot" "$root/docs/screenshot.png" \
    "$root/docs/explanation.png"
XDG_RUNTIME_DIR="$runtime" QT_SCALE_FACTOR=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/tools/tormela-register-screenshots" \
    "$root/docs/register.png" "$root/docs/comparison.png"
rm -rf "$runtime"
