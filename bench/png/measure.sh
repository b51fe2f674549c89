#!/bin/sh
# A PNG batch against an SVG batch: the same generated 200 rows, one thread, the whole
# tormela-render process timed, REPEAT runs each alternately; prints the medians and the
# ratio PNG / SVG (the goal is at most 2).
# Usage: bench/png/measure.sh BUILD-DIR [ROWS] [REPEAT]
set -eu
build="$(cd "${1:?build folder}" && pwd)"
rows="${2:-200}"
repeat="${3:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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
        printf "%d.%d.%d,%s,%s,%s\n", i % 28 + 1, i % 12 + 1, 1950 + i % 70, name, patronymic, surname
    }
}' > "$work/people.csv"

run() {
    rm -rf "$work/out"
    start=$(date +%s%N)
    QT_QPA_PLATFORM=offscreen "$build/app/tormela-render" --csv "$work/people.csv" \
        --output-dir "$work/out" --format "$1" --jobs 1 2> /dev/null
    echo $(( ($(date +%s%N) - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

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
echo "png: $((png / 1000)) ms; svg: $((svg / 1000)) ms; png / svg: $(awk "BEGIN { printf \"%.2f\", $png / $svg }")"
echo "png bytes per figure: $((bytes / rows))"
