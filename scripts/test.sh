#!/bin/sh
# The tests, at two speeds.
#
#   ./scripts/test.sh          The full run, CI's (.ci/run): sets everything up, checks the
#                              formatting, builds and runs every test in the release build
#                              (the package test included), the same suite built with
#                              AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
#                              fuzzing run of each harness, side by side
#                              (TORMELA_FUZZ_SECONDS each, 30 by default). Ends with one line
#                              saying what passed, and how long each step took.
#   ./scripts/test.sh --quick  The edit loop: the formatting, an incremental release build and
#                              the tests labelled fast (no X server, no other user, no package).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
seconds="${TORMELA_FUZZ_SECONDS:-30}"
quick=no
case "${1:-}" in
--quick) quick=yes ;;
"") ;;
*)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac
cd "$root"

# Configure and build output goes to a log; warnings and errors still reach the terminal.
mkdir -p build
passed() { grep -Eo '[0-9]+ tests failed out of [0-9]+' "$1" | sed 's/.* out of //'; }
clock=$(date +%s)
times=""
took() {
    now=$(date +%s)
    times="$times $1 $((now - clock)) s;"
    clock=$now
}

if [ "$quick" = yes ]; then
    ./scripts/check-format.sh
    grep -qs '^BUILD_TESTING:BOOL=ON' build/CMakeCache.txt ||
        cmake --preset release -DBUILD_TESTING=ON > build/configure.log
    cmake --build --preset release --parallel "$jobs" > build/build.log
    ctest --preset release --parallel "$jobs" --label-regex '^fast$' --output-log build/ctest-quick.log
    echo "PASSED: formatting; fast release tests ($(passed build/ctest-quick.log))"
    exit 0
fi

./scripts/setup.sh --tests --no-build
./scripts/check-format.sh
took setup

cmake --preset release -DBUILD_TESTING=ON > build/configure.log
cmake --build --preset release --parallel "$jobs" > build/build.log
took "release build"
ctest --preset release --parallel "$jobs" --output-log build/ctest.log
release="$(passed build/ctest.log)"
took "release tests"

cmake --preset sanitize > build/configure-sanitize.log
cmake --build --preset sanitize --parallel "$jobs" > build/build-sanitize.log
took "sanitizer build"
ctest --preset sanitize --parallel "$jobs" --output-log build/ctest-sanitize.log
sanitize="$(passed build/ctest-sanitize.log)"
took "sanitizer tests"

fuzzed=0
./scripts/fuzz.sh "$seconds" > build/fuzz.log 2>&1 || fuzzed=$?
cat build/fuzz.log
[ "$fuzzed" -eq 0 ] || exit "$fuzzed"
harnesses="$(grep -c ', no crash$' build/fuzz.log)"
took fuzzing

echo "PASSED: formatting; release tests ($release); sanitizer tests ($sanitize); fuzzing ($harnesses harnesses, ${seconds} s each, no crash)"
echo "times:$times"
