#!/bin/sh
# Starts the window program, building it first when needed. Installs only what building and
# running take, and only when missing.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно TORMELA открыть негде." >&2
    exit 1
fi
cd "$root"
program=build/app/tormela
if [ -x "$program" ]; then
    # A no-op when nothing changed; only the window program, not the tests.
    cmake --build --preset release --target tormela > /dev/null
else
    ./scripts/setup.sh
fi
exec "$program" "$@"
