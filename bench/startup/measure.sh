#!/bin/sh
# Start-up of tormela beside its floor (Qt showing the same 23 controls with the same texts,
# fonts and Qt translation, and nothing else) and a bare Qt window, in one run under one
# Xvfb, the three started in turn: the time from process start to the first paint reaching
# the X server, and the peak resident memory at that moment. Prints the medians and ratios.
# Usage: bench/startup/measure.sh BUILD-DIR [RUNS]   (run inside xvfb-run, or it starts one)
set -eu
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi
. "$(dirname "$0")/../common.sh"
bench_start "$@"
runs="${2:-15}"
probe="$build/bench/first_paint_probe.so"
mkdir -m 700 "$work/runtime"

# One start: prints "microseconds-to-first-paint peak-KiB".
measure_once() {
    rm -f "$work/out"
    start=$(date +%s%N)
    HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        FIRST_PAINT_PROBE_OUT="$work/out" LD_PRELOAD="$probe" "$1" &
    pid=$!
    tries=0
    while [ ! -s "$work/out" ] && [ $tries -lt 2000 ]; do
        sleep 0.005
        tries=$((tries + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    read -r painted peak < "$work/out"
    echo "$(( (painted - start) / 1000 )) $peak"
}

: > "$work/tormela"
: > "$work/floor"
: > "$work/bare"
i=0
while [ $i -lt "$runs" ]; do
    measure_once "$build/bench/bare_window" >> "$work/bare"
    measure_once "$build/bench/floor_window" >> "$work/floor"
    measure_once "$build/app/tormela" >> "$work/tormela"
    i=$((i + 1))
done

for program in tormela floor bare; do
    eval "${program}_time=\$(cut -d' ' -f1 \"\$work/$program\" | median)"
    eval "${program}_mem=\$(cut -d' ' -f2 \"\$work/$program\" | median)"
done
echo "runs: $runs each, in turn; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first paint (median, µs): tormela $tormela_time, floor $floor_time, bare window $bare_time"
echo "  tormela / floor $(ratio "$tormela_time" "$floor_time"), tormela / bare window $(ratio "$tormela_time" "$bare_time")"
echo "peak memory (median, KiB): tormela $tormela_mem, floor $floor_mem, bare window $bare_mem"
echo "  tormela / bare window $(ratio "$tormela_mem" "$bare_mem"), tormela / floor $(ratio "$tormela_mem" "$floor_mem")"
