#!/bin/sh
# tormela-render needs no display: it links no Qt Widgets library and draws with neither
# DISPLAY nor QT_QPA_PLATFORM set.
set -eu
render="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if ldd "$render" | grep -q libQt6Widgets; then
    echo "tormela-render links libQt6Widgets:" >&2
    ldd "$render" | grep Qt6 >&2
    exit 1
fi
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$out" \
    "$render" --date 25.12.2015 --name ИВАН --patronymic ПЕТРОВИЧ --surname СИДОРОВ \
    --output "$out/figure.png" > "$out/captions"
[ "$(head -1 "$out/captions")" = "25 12 2015" ] || { echo "wrong captions" >&2; exit 1; }
[ -s "$out/figure.png" ] || { echo "no figure written" >&2; exit 1; }
