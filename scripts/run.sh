#!/bin/sh
# Starts the window program, building it first when needed, and says what it does on the
# way: the packages (only what building and running take, installed only when missing), the
# configuration, the build with its progress, the start. Once built it starts at once.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): окно TORMELA открыть негде." >&2
    exit 1
fi
cd "$root"
program=build/app/tormela
say() { echo "run.sh: $*" >&2; }

# The build's percentages as it goes: one line rewritten on a terminal, a line every tenth
# otherwise. Prints nothing when there is nothing to build.
progress() {
    started=no
    shown=-10
    while IFS= read -r line; do
        case "$line" in
        "["*"%] Building "* | "["*"%] Linking "*) ;; # work done, not checks
        *) continue ;;
        esac
        percent="${line#\[}"
        percent=$((${percent%%%*}))
        if [ "$started" = no ]; then
            say "building the window program (build/run-build.log)"
            started=yes
        fi
        if [ -t 2 ]; then
            printf '\r  %3d %%' "$percent" >&2
        elif [ "$percent" -ge $((shown + 10)) ] || [ "$percent" -eq 100 ]; then
            printf '  %d %%\n' "$percent" >&2
            shown=$((percent - percent % 10))
        fi
    done
    if [ -t 2 ] && [ "$started" = yes ]; then
        echo >&2
    fi
}

if [ ! -x "$program" ]; then
    say "checking the Debian packages that building and running take"
    ./scripts/setup.sh --no-build
fi
if [ ! -f build/CMakeCache.txt ]; then
    say "configuring the release build in build/ (build/configure.log)"
    mkdir -p build
    if ! cmake --preset release > build/configure.log 2>&1; then
        cat build/configure.log >&2
        exit 1
    fi
fi

# Only the window program, not the tests; a no-op when nothing changed.
status="$(mktemp)"
trap 'rm -f "$status"' EXIT
{
    if cmake --build --preset release --target tormela --parallel "$(nproc)" 2>&1; then
        echo built > "$status"
    fi
} | tee build/run-build.log | progress
if [ "$(cat "$status")" != built ]; then
    say "the build failed; its last lines (all of them in build/run-build.log):"
    tail -n 30 build/run-build.log >&2
    exit 1
fi
say "starting $program"
trap - EXIT
rm -f "$status"
exec "$program" "$@"
