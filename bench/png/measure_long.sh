#!/bin/sh
# A person whose first name is 1,000,000 random capitals against a typical one (ИВАН
# ПЕТРОВИЧ СИДОРОВ, 25.12.2015), one CSV row each, the whole tormela-render process timed,
# REPEAT runs of each in turn, each writing over its last file; prints the medians of the
# wall-clock times and the long one's ratio (the goal is at most 1.5). With an EARLIER build
# folder, its two runs join the same turns, so that before and now are measured in one
# sitting.
# Usage: bench/png/measure_long.sh BUILD-DIR [FORMAT] [REPEAT] [EARLIER-BUILD-DIR]
set -eu
. "$(dirname "$0")/../common.sh"
bench_start "$@"
format="${2:-png}"
repeat="${3:-11}"
earlier="${4:+$(cd "$4" && pwd)}"
awk 'BEGIN {
    srand(21)
    split("А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я", letters, " ")
    printf "date,name,patronymic,surname\n25.12.2015,"
    for (i = 0; i < 1000000; i++)
        printf "%s", letters[int(rand() * 33) + 1]
    printf ",ПЕТРОВИЧ,СИДОРОВ\n"
}' > "$work/long.csv"
printf 'date,name,patronymic,surname\n25.12.2015,ИВАН,ПЕТРОВИЧ,СИДОРОВ\n' > "$work/short.csv"

# Appends the wall-clock microseconds of one run to the file named first.
run() {
    file="$1"
    shift
    microseconds_of env QT_QPA_PLATFORM=offscreen "$@" --output-dir "$work/out" \
        --format "$format" >> "$file"
}

builds="now:$build"
[ -n "$earlier" ] && builds="$builds before:$earlier"
for entry in $builds; do : > "$work/${entry%%:*}.long"; : > "$work/${entry%%:*}.short"; done
i=0
while [ "$i" -lt "$repeat" ]; do
    for entry in $builds; do
        name="${entry%%:*}"
        program="${entry#*:}/app/tormela-render"
        run "$work/$name.long" "$program" --csv "$work/long.csv"
        run "$work/$name.short" "$program" --csv "$work/short.csv"
    done
    i=$((i + 1))
done
echo "$format, medians of $repeat runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for entry in $builds; do
    name="${entry%%:*}"
    long=$(median < "$work/$name.long")
    short=$(median < "$work/$name.short")
    echo "$name: long $((long / 1000)) ms, typical $((short / 1000)) ms: $(ratio "$long" "$short") x"
done
