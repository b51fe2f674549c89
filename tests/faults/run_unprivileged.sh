#!/bin/sh
# Runs a test as the unprivileged user nobody when started as root (CI runs as root, and
# root ignores file permissions); as any other user, runs it unchanged. Where root cannot
# hand the test to nobody, it is reported as skipped (status 77), not passed: as root the
# permission faults it is there for cannot be shown.
drop="setpriv --reuid=65534 --regid=65534 --clear-groups --"
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv > /dev/null 2>&1; then
        echo "skipped: setpriv is missing, and as root permission faults cannot be shown" >&2
        exit 77
    elif ! $drop test -x "$1"; then
        echo "skipped: nobody cannot reach $1, and as root permission faults cannot be shown" >&2
        exit 77
    else
        exec $drop "$@"
    fi
fi
exec "$@"
