#!/bin/sh
# Start-up of tormela beside a bare Qt window, in one run under one Xvfb: the time from
# process start to the first paint reaching the X server, and the peak resident memory
# at that moment. Prints the medians and their ratios.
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

# One start: prints "milliseconds-to-first-paint peak-KiB".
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
: > "$work/bare"
i=0
while [ $i -lt "$runs" ]; do
    measure_once "$build/bench/bare_window" >> "$work/bare"
    measure_once "$build/app/tormela" >> "$work/tormela"
    i=$((i + 1))
done

t_time=$(cut -d' ' -f1 "$work/tormela" | median)
b_time=$(cut -d' ' -f1 "$work/bare" | median)
t_mem=$(cut -d' ' -f2 "$work/tormela" | median)
b_mem=$(cut -d' ' -f2 "$work/bare" | median)
echo "runs: $runs each, alternating"
echo "first paint (median, µs): tormela $t_time, bare window $b_time, ratio $(awk "BEGIN { printf \"%.2f\", $t_time / $b_time }")"
echo "peak memory (median, KiB): tormela $t_mem, bare window $b_mem, ratio $(awk "BEGIN { printf \"%.2f\", $t_mem / $b_mem }")"
