#!/bin/sh
# Runs a test as the unprivileged user nobody when started as root (CI runs as root, and
# root ignores file permissions); as any other user, runs it unchanged.
drop="setpriv --reuid=65534 --regid=65534 --clear-groups --"
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv > /dev/null 2>&1; then
        echo "setpriv is missing: running as root, where permission faults cannot be shown" >&2
    elif ! $drop test -x "$1"; then
        echo "nobody cannot reach $1: running as root, where permission faults cannot be shown" >&2
    else
        exec $drop "$@"
    fi
fi
exec "$@"
