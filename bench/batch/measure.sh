#!/bin/sh
# tormela-render --csv on one thread and on several, in one run: a generated batch of
# people drawn to PNG; prints both times and the speed-up, and checks that the outputs
# and the messages are identical.
# Usage: bench/batch/measure.sh BUILD-DIR [ROWS] [JOBS]
set -eu
build="$(cd "${1:?build folder}" && pwd)"
rows="${2:-10000}"
jobs="${3:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Rows of varied people; every 97th has no surname (a warning), every 1000th no date.
awk -v rows="$rows" 'BEGIN {
    split("А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я", letters, " ")
    print "date,name,patronymic,surname"
    for (i = 1; i <= rows; i++) {
        name = ""; patronymic = ""; surname = ""
        for (j = 0; j < 6; j++) {
            name = name letters[(i * 7 + j * 3) % 33 + 1]
            patronymic = patronymic letters[(i * 11 + j * 5) % 33 + 1]
            surname = surname letters[(i * 13 + j * 7) % 33 + 1]
        }
        if (i % 97 == 0) surname = ""
        date = (i % 1000 == 0) ? "" : sprintf("%d.%d.%d", i % 28 + 1, i % 12 + 1, 1950 + i % 70)
        printf "%s,%s,%s,%s\n", date, name, patronymic, surname
    }
}' > "$work/people.csv"

run() {
    start=$(date +%s%N)
    QT_QPA_PLATFORM=offscreen "$build/app/tormela-render" --csv "$work/people.csv" \
        --output-dir "$work/out$1" --format png --jobs "$1" 2> "$work/err$1" || true
    echo $(( ($(date +%s%N) - start) / 1000000 ))
}

one=$(run 1)
many=$(run "$jobs")
echo "rows: $rows, cores here: $(nproc)"
echo "--jobs 1: $one ms; --jobs $jobs: $many ms; speed-up $(awk "BEGIN { printf \"%.2f\", $one / $many }")"
if diff -r "$work/out1" "$work/out$jobs" > /dev/null && cmp -s "$work/err1" "$work/err$jobs"; then
    echo "outputs and messages identical"
else
    echo "outputs or messages DIFFER" >&2
    exit 1
fi
