#!/bin/sh
# A PNG batch against an SVG batch: the same generated 200 rows, one thread, the whole
# tormela-render process timed, REPEAT runs each alternately; prints the medians and the
# ratio PNG / SVG (the goal is at most 2).
# Usage: bench/png/measure.sh BUILD-DIR [ROWS] [REPEAT]
set -eu
. "$(dirname "$0")/../common.sh"
bench_start "$@"
rows="${2:-200}"
repeat="${3:-7}"
people_csv "$rows" "$work/people.csv"

run() {
    rm -rf "$work/out"
    microseconds_of env QT_QPA_PLATFORM=offscreen "$build/app/tormela-render" \
        --csv "$work/people.csv" --output-dir "$work/out" --format "$1" --jobs 1
}

: > "$work/png"; : > "$work/svg"
i=0
while [ "$i" -lt "$repeat" ]; do
    run png >> "$work/png"
    run svg >> "$work/svg"
    i=$((i + 1))
done
png=$(median < "$work/png")
svg=$(median < "$work/svg")
run png > /dev/null
bytes=$(du -sb "$work/out" | cut -f1)
echo "rows: $rows, one thread, medians of $repeat runs"
echo "png: $((png / 1000)) ms; svg: $((svg / 1000)) ms; png / svg: $(ratio "$png" "$svg")"
echo "png bytes per figure: $((bytes / rows))"
