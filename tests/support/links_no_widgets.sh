#!/bin/sh
# Fails when one of the programs given loads Qt Widgets or Qt Print Support, naming it.
# Usage: links_no_widgets.sh PROGRAM...
set -eu
status=0
for program in "$@"; do
    if ldd "$program" | grep -E 'libQt6(Widgets|PrintSupport)' > /dev/null; then
        echo "$program loads widgets:" >&2
        ldd "$program" | grep -E 'libQt6(Widgets|PrintSupport)' >&2
        status=1
    fi
done
[ "$#" -gt 0 ] || { echo "no program given" >&2; exit 2; }
exit $status
