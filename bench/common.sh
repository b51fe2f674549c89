# Shared by the measuring scripts in bench/: sourced as
#     . "$(dirname "$0")/../common.sh"
#     bench_start "$@"       # BUILD-DIR first; sets $build (absolute) and $work (removed at exit)
# then median, microseconds_of and people_csv below.

bench_start() {
    build="$(cd "${1:?build folder}" && pwd)"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# a / b to two decimals.
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

# Runs the command, its output discarded, and prints the wall-clock microseconds it took.
microseconds_of() {
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    echo $(( ($(date +%s%N) - start) / 1000 ))
}

# A CSV file of ROWS varied people with six-letter names: people_csv ROWS FILE [GAPS].
# With GAPS, every 97th row has no surname (a warning) and every 1000th no date.
people_csv() {
    awk -v rows="$1" -v gaps="${3:-}" 'BEGIN {
        split("А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я", letters, " ")
        print "date,name,patronymic,surname"
        for (i = 1; i <= rows; i++) {
            name = ""; patronymic = ""; surname = ""
            for (j = 0; j < 6; j++) {
                name = name letters[(i * 7 + j * 3) % 33 + 1]
                patronymic = patronymic letters[(i * 11 + j * 5) % 33 + 1]
                surname = surname letters[(i * 13 + j * 7) % 33 + 1]
            }
            date = sprintf("%d.%d.%d", i % 28 + 1, i % 12 + 1, 1950 + i % 70)
            if (gaps != "" && i % 97 == 0) surname = ""
            if (gaps != "" && i % 1000 == 0) date = ""
            printf "%s,%s,%s,%s\n", date, name, patronymic, surname
        }
    }' > "$2"
}
