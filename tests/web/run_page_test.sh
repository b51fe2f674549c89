#!/bin/sh
# Runs the browser page's test: skipped (77) where Debian's chromium or Node.js is missing;
# puppeteer-core is installed beside this script from its lock file when it is not there.
# Usage: run_page_test.sh PAGE.html TORMELA-RENDER DESKTOP-ANSWERS
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
browser="${TORMELA_CHROMIUM:-/usr/bin/chromium}"
if [ ! -x "$browser" ]; then
    echo "skipped: no chromium at $browser (apt-get install chromium)"
    exit 77
fi
if ! command -v node >/dev/null 2>&1; then
    echo "skipped: no Node.js (apt-get install nodejs)"
    exit 77
fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts)
fi
TORMELA_CHROMIUM="$browser" exec node "$here/page_test.mjs" "$@"
