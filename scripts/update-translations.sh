#!/bin/sh
# Extracts every user-visible text of the program into translations/tormela_<language>.ts,
# for a translator (Qt Linguist); the source texts are Russian. lrelease then makes the .qm
# that the program loads from share/tormela/translations.
# Usage: scripts/update-translations.sh LANGUAGE   (for example: en)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
language="${1:?usage: $0 LANGUAGE}"
mkdir -p "$root/translations"
cd "$root"
/usr/lib/qt6/bin/lupdate -locations relative core gui csv people widgets cli app \
    -source-language ru -target-language "$language" -ts "translations/tormela_$language.ts"
