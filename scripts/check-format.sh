#!/bin/sh
# Fails when a tracked C or C++ file differs from what clang-format makes of it (.clang-format).
set -eu
cd "$(dirname "$0")/.."
files="$(git ls-files '*.c' '*.cpp' '*.h')"
# shellcheck disable=SC2086
if ! clang-format --dry-run -Werror $files; then
    echo "Formatting differs: run clang-format -i on the files above." >&2
    exit 1
fi
