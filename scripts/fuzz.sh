#!/bin/sh
# Builds the libFuzzer harnesses with clang and runs each for the given number of seconds
# (default 30), starting from the seeds in fuzz/corpus. Found inputs are kept in
# build-fuzz/corpus, crashes in build-fuzz/crashes. Exits non-zero when a harness fails.
# Usage: scripts/fuzz.sh [SECONDS-EACH] [HARNESS ...]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
[ $# -gt 0 ] && shift
harnesses="${*:-split_birth_date_fuzz encode_names_fuzz build_fuzz explain_fuzz people_csv_fuzz svg_writer_fuzz raster_walk_fuzz command_line_fuzz batch_fuzz input_slips_fuzz}"

cd "$root"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --parallel "$(nproc)" > /dev/null
mkdir -p build-fuzz/crashes
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for harness in $harnesses; do
    corpus="build-fuzz/corpus/$harness"
    mkdir -p "$corpus"
    echo "fuzzing $harness for ${seconds}s"
    if ! "build-fuzz/fuzz/$harness" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
            -rss_limit_mb=4096 -artifact_prefix="build-fuzz/crashes/$harness-" -print_final_stats=1 \
            "$corpus" "fuzz/corpus/$harness" > "build-fuzz/$harness.log" 2>&1; then
        echo "$harness FAILED; see build-fuzz/$harness.log and build-fuzz/crashes/" >&2
        tail -40 "build-fuzz/$harness.log" >&2
        status=1
    else
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$harness.log")"
        rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "build-fuzz/$harness.log")"
        echo "$harness: $runs runs, peak $rss MB, no crash"
    fi
done
exit $status
