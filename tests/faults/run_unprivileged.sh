#!/bin/sh
# Runs a test as the unprivileged user nobody when started as root (CI runs as root, and
# root ignores file permissions); as any other user, runs it unchanged.
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv > /dev/null 2>&1; then
        exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
    fi
    echo "setpriv is missing: running as root, where permission faults cannot be shown" >&2
fi
exec "$@"
