#!/bin/sh
# Sets everything up, checks the formatting, builds and runs every test: the release build,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# fuzzing run of each harness. Ends with one line saying what passed.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
seconds="${TORMELA_FUZZ_SECONDS:-30}"
cd "$root"
./scripts/setup.sh --tests --no-build
./scripts/check-format.sh

# Configure and build output goes to a log; warnings and errors still reach the terminal.
mkdir -p build
passed() { grep -Eo '[0-9]+ tests failed out of [0-9]+' "$1" | sed 's/.* out of //'; }

cmake --preset release -DBUILD_TESTING=ON > build/configure.log
cmake --build --preset release --parallel "$jobs" > build/build.log
ctest --preset release --parallel "$jobs" --output-log build/ctest.log
release="$(passed build/ctest.log)"

cmake --preset sanitize > build/configure-sanitize.log
cmake --build --preset sanitize --parallel "$jobs" > build/build-sanitize.log
ctest --preset sanitize --parallel "$jobs" --output-log build/ctest-sanitize.log
sanitize="$(passed build/ctest-sanitize.log)"

fuzzed=0
./scripts/fuzz.sh "$seconds" > build/fuzz.log 2>&1 || fuzzed=$?
cat build/fuzz.log
[ "$fuzzed" -eq 0 ] || exit "$fuzzed"
harnesses="$(grep -c ', no crash$' build/fuzz.log)"

echo "PASSED: formatting; release tests ($release); sanitizer tests ($sanitize); fuzzing ($harnesses harnesses, ${seconds} s each, no crash)"
