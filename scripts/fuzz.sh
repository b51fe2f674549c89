#!/bin/sh
# Builds the libFuzzer harnesses with clang (only them) and fuzzes each for the given number
# of seconds (default 30), starting from the seeds in fuzz/corpus; as many harnesses run at
# once as there are cores (TORMELA_FUZZ_JOBS to choose). Found inputs are kept in
# build-fuzz/corpus, crashes in build-fuzz/crashes. Exits non-zero when a harness fails.
# Usage: scripts/fuzz.sh [SECONDS-EACH] [HARNESS ...]   (every harness of fuzz/CMakeLists.txt)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
[ $# -gt 0 ] && shift
jobs="${TORMELA_FUZZ_JOBS:-$(nproc)}"

cd "$root"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --parallel "$(nproc)" > /dev/null
harnesses="${*:-$(cat build-fuzz/fuzz/harnesses)}"
mkdir -p build-fuzz/crashes
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# One harness: its log in build-fuzz/HARNESS.log, its one-line result in HARNESS.result.
fuzz() {
    corpus="build-fuzz/corpus/$1"
    mkdir -p "$corpus"
    if "build-fuzz/fuzz/$1" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
            -rss_limit_mb=4096 -artifact_prefix="build-fuzz/crashes/$1-" -print_final_stats=1 \
            "$corpus" "fuzz/corpus/$1" > "build-fuzz/$1.log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$1.log")"
        rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "build-fuzz/$1.log")"
        echo "$1: $runs runs, peak $rss MB, no crash" > "build-fuzz/$1.result"
    else
        echo "$1 FAILED; see build-fuzz/$1.log and build-fuzz/crashes/" > "build-fuzz/$1.result"
    fi
}

# Every harness runs for the same time, so they go in rounds of as many as there are cores.
echo "fuzzing $(echo $harnesses | wc -w) harnesses for ${seconds}s each, $jobs at a time"
running=0
for harness in $harnesses; do
    rm -f "build-fuzz/$harness.result"
    fuzz "$harness" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

status=0
for harness in $harnesses; do
    if [ -f "build-fuzz/$harness.result" ] && ! grep -q FAILED "build-fuzz/$harness.result"; then
        cat "build-fuzz/$harness.result"
    else
        echo "$harness FAILED; see build-fuzz/$harness.log and build-fuzz/crashes/" >&2
        tail -40 "build-fuzz/$harness.log" >&2 || true
        status=1
    fi
done
exit $status
