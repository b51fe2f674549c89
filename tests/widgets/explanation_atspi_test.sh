#!/bin/sh
# The real program's explanation window read through AT-SPI, as a screen reader reads it:
# Build, Ctrl+Shift+E, then the text of the window. Run under xvfb-run and dbus-run-session.
# Usage: explanation_atspi_test.sh PROGRAM
set -eu
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
pids=""
cleanup() { for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Exit status 77 tells CTest the test was skipped, and why.
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "SKIP: needs at-spi2-core and python3-pyatspi"
    exit 77
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately & pids="$pids $!"
mkdir -m 700 "$work/runtime"
HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" & pid=$!
pids="$pids $pid"
window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)"
[ -n "$window" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
# GetTormela, then the canvas away from the figure, which takes the keyboard.
xdotool mousemove $((X + 200)) $((Y + 408)) click 1
sleep 0.3
xdotool mousemove $((X + 732)) $((Y + 620)) click 1
sleep 0.3
xdotool key ctrl+shift+e

/usr/bin/python3 "$here/read_accessible_text.py" TORMELA "Расшифровка" "Текст расшифровки" \
    > "$work/read.txt" || fail "the explanation was not found through AT-SPI"
cat "$work/read.txt"
for line in "Имя «ИВАН»" "«И» → 1" "251520151316862973171157973" \
        "петля у 1 — пар: 1; фамилия «СИ»"; do
    grep -qF "$line" "$work/read.txt" || fail "the explanation does not read \"$line\""
done
echo "explanation read through AT-SPI"
