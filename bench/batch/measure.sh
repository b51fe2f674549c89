#!/bin/sh
# tormela-render --csv on one thread and on several, in one run: a generated batch of
# people drawn to PNG; prints both times and the speed-up, and checks that the outputs
# and the messages are identical.
# Usage: bench/batch/measure.sh BUILD-DIR [ROWS] [JOBS]
set -eu
. "$(dirname "$0")/../common.sh"
bench_start "$@"
rows="${2:-10000}"
jobs="${3:-4}"

# Every 97th row has no surname (a warning), every 1000th no date.
people_csv "$rows" "$work/people.csv" gaps

run() {
    start=$(date +%s%N)
    QT_QPA_PLATFORM=offscreen "$build/app/tormela-render" --csv "$work/people.csv" \
        --output-dir "$work/out$1" --format png --jobs "$1" 2> "$work/err$1" || true
    echo $(( ($(date +%s%N) - start) / 1000000 ))
}

one=$(run 1)
many=$(run "$jobs")
echo "rows: $rows, cores here: $(nproc)"
echo "--jobs 1: $one ms; --jobs $jobs: $many ms; speed-up $(ratio "$one" "$many")"
if diff -r "$work/out1" "$work/out$jobs" > /dev/null && cmp -s "$work/err1" "$work/err$jobs"; then
    echo "outputs and messages identical"
else
    echo "outputs or messages DIFFER" >&2
    exit 1
fi
