#!/bin/sh
# Peak memory of tormela-render --csv against the number of rows: files of 10,000 to
# 1,000,000 short rows, each lacking a field (so each is read and reported, nothing drawn),
# and the same with every 1,000th row drawn. Prints the peak resident set of each run.
# Usage: bench/csv/measure_memory.sh BUILD-DIR
set -eu
. "$(dirname "$0")/../common.sh"
bench_start "$@"

for rows in 10000 100000 1000000; do
    for kind in bad mixed; do
        awk -v rows="$rows" -v kind="$kind" 'BEGIN {
            print "date,name,patronymic,surname"
            for (i = 1; i <= rows; i++)
                if (kind == "mixed" && i % 1000 == 0) print "1.2.1990,ИВАН,ПЕТРОВИЧ,СИДОРОВ"
                else print "1.2.1990,А,Б"
        }' > "$work/people.csv"
        rm -rf "$work/out"
        /usr/bin/time -f "%M" -o "$work/rss" env QT_QPA_PLATFORM=offscreen \
            "$build/app/tormela-render" --csv "$work/people.csv" --output-dir "$work/out" \
            --format svg > /dev/null 2>&1 || true
        printf '%8d rows, %-5s (%3d MB file): peak %d MB\n' "$rows" "$kind" \
            "$(( $(wc -c < "$work/people.csv") / 1000000 ))" "$(( $(tail -1 "$work/rss") / 1024 ))"
    done
done
