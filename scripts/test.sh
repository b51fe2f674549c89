#!/bin/sh
# Sets everything up, builds and runs every test: the release build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run of each harness.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
cd "$root"
./scripts/setup.sh "$root/build"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

cmake --preset sanitize > /dev/null
cmake --build --preset sanitize --parallel "$jobs" > /dev/null
ctest --preset sanitize --parallel "$jobs"

./scripts/fuzz.sh "${TORMELA_FUZZ_SECONDS:-30}"
