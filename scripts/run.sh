#!/bin/sh
# Sets everything up, builds and starts the window program.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно TORMELA открыть негде." >&2
    echo "No graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set): cannot open the window." >&2
    exit 1
fi
exec "$root/build/app/tormela" "$@"
