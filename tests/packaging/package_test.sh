#!/bin/sh
# Installs the build into a scratch folder and checks what a desktop needs; then builds the
# Debian package, checks it with lintian, installs it into a scratch root with dpkg, and runs
# both programs from the installed files (the window under xvfb-run).
# Usage: package_test.sh BUILD-DIR [MAX-INSTALLED-KIB]   (0: no size limit)
set -eu
build="$(cd "${1:?build folder}" && pwd)"
max_kib="${2:-2048}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=org.tormela.Tormela
fail() { echo "FAIL: $*" >&2; exit 1; }

# Debian's way of compressing: gzip -9n keeps neither the file's name nor its time, so the
# header's flags (byte 4) and time stamp (bytes 5-8) are all zero.
check_gzip() {
    gzip -t "$1" || fail "$1 is not a valid gzip file"
    [ "$(od -A n -t x1 -j 3 -N 5 "$1" | tr -d ' \n')" = "0000000000" ] \
        || fail "$1 was not compressed with gzip -n (a name or a time stamp is inside)"
}

echo "== cmake --install into a scratch folder"
cmake --install "$build" --prefix "$work/scratch" > "$work/install.log"
scratch="$work/scratch"
for file in bin/tormela bin/tormela-render "share/applications/$id.desktop" \
        "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" \
        share/man/man1/tormela.1.gz share/man/man1/tormela-render.1.gz \
        share/doc/tormela/copyright share/doc/tormela/changelog.gz; do
    [ -s "$scratch/$file" ] || fail "$file is not installed"
done
desktop-file-validate "$scratch/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$scratch/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$scratch/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo does not name the licence"
# Only addresses that exist: the package has no web site yet.
if grep -n 'https\?://' "$scratch/share/metainfo/$id.metainfo.xml"; then
    fail "the metainfo names a web address"
fi

echo "== the icon"
svg="$scratch/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "the icon is not an SVG"
# A transparent background: nothing is painted over the whole square.
if grep -E -q '<rect[^>]*width="(256|100%)"' "$svg"; then fail "the SVG icon has a background"; fi
for size in 16 24 32 48 256; do
    png="$scratch/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -s "$png" ] || fail "no $size-pixel icon"
    # RGBA: a PNG without an alpha channel cannot have a transparent background.
    file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
        || fail "the $size-pixel icon is: $(file -b "$png")"
done

echo "== man pages, copyright, changelog"
for page in tormela tormela-render; do
    check_gzip "$scratch/share/man/man1/$page.1.gz"
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$scratch/share/man/man1/$page.1.gz" 2>&1 > /dev/null)"
    [ -z "$warnings" ] || fail "man reports on $page.1: $warnings"
done
zgrep -q 'patronymic' "$scratch/share/man/man1/tormela-render.1.gz" || fail "tormela-render's man page"
# The name line in UTF-8, not bytes decoded twice.
zgrep -q '^tormela-render \\- построение нумерологической тормелы' "$scratch/share/man/man1/tormela-render.1.gz" \
    || fail "tormela-render's man page has no readable name line"
for option in '\\-\\-help' '\\-\\-version'; do
    zgrep -q -- "$option" "$scratch/share/man/man1/tormela.1.gz" || fail "tormela.1 lacks $option"
done
copyright="$scratch/share/doc/tormela/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file does not name GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point at the licence"
check_gzip "$scratch/share/doc/tormela/changelog.gz"
gzip -dc "$scratch/share/doc/tormela/changelog.gz" > "$work/changelog"
changelog_version="$(dpkg-parsechangelog -l "$work/changelog" -S Version)" || fail "changelog does not parse"

echo "== the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/package/*.deb)"
ddeb="$(ls "$work"/package/*-dbgsym_*.ddeb)" || fail "no package of debug symbols"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n \
        libqt6sql6-sqlite fonts-liberation libcsv3; do
    echo "$depends" | grep -q "$package" || fail "the package does not depend on $package"
done
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a home page"

# One version: the package's, the changelog's, the metainfo's latest release.
version="$(dpkg-deb -f "$deb" Version)"
[ "$changelog_version" = "$version" ] || fail "changelog says $changelog_version, the package $version"
release="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$scratch/share/metainfo/$id.metainfo.xml" | head -n 1)"
[ "$release" = "$version" ] || fail "metainfo's release is $release, the package $version"

echo "== lintian"
# Exit status 0: no errors (warnings are printed), 2: errors, anything else: it did not run.
for file in "$deb" "$ddeb"; do
    status=0
    lintian --fail-on error --tag-display-limit 0 "$file" > "$work/lintian.log" 2>&1 || status=$?
    grep -v '^running with root privileges' "$work/lintian.log" || true
    case "$status" in
    0) ! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors on $(basename "$file")" ;;
    2) fail "lintian reports errors on $(basename "$file")" ;;
    *) fail "lintian could not check $(basename "$file") (status $status)" ;;
    esac
done

echo "== stripped programs, symbols apart"
dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -x "$ddeb" "$work/ddeb"
for program in tormela tormela-render; do
    description="$(file -b "$work/deb/usr/bin/$program")"
    case "$description" in
    *", stripped"*) ;;
    *) fail "$program is not stripped: $description" ;;
    esac
    build_id="$(echo "$description" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')"
    [ -n "$build_id" ] || fail "$program has no build ID"
    debug="$work/ddeb/usr/lib/debug/.build-id/$(echo "$build_id" | cut -c1-2)/$(echo "$build_id" | cut -c3-).debug"
    [ -s "$debug" ] || fail "the debug package has no symbols for $program ($build_id)"
    file -b "$debug" | grep -q 'with debug_info' || fail "the symbols of $program carry no debug_info"
done
# Stripped, the two programs and their data are well under a megabyte (11 MB unstripped).
size="$(dpkg-deb -f "$deb" Installed-Size)"
echo "Installed-Size: $size KiB"
[ "$max_kib" -eq 0 ] || [ "$size" -lt "$max_kib" ] || fail "installed size is $size KiB, over $max_kib"

echo "== dpkg -i into a scratch root"
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
not_root=""
[ "$(id -u)" -eq 0 ] || not_root="--force-not-root"
# The libraries it depends on live in the real system, not in the scratch root.
dpkg --root="$root" --force-depends --force-script-chrootless $not_root -i "$deb" > "$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
dpkg --root="$root" -s tormela | grep -q "Status: install ok installed" || fail "not installed"
mkdir -m 700 "$work/runtime"
said="$(XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$root/usr/bin/tormela-render" --version 2>/dev/null)"
[ "$said" = "tormela-render $version" ] || fail "tormela-render --version said: $said"

echo "== the installed window under xvfb-run"
# The window's WM_CLASS class is what the desktop entry's StartupWMClass must name, or the
# desktop cannot tie the window to its entry (and its icon).
wm_class="$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")"
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
XDG_RUNTIME_DIR="$work/runtime" HOME="$work" xvfb-run -a sh -c '
    QT_QPA_PLATFORM=xcb "$1" & pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)"
    [ -n "$window" ] && xprop -id "$window" WM_CLASS > "$2"
    kill "$pid"; wait "$pid" 2>/dev/null
    [ -n "$window" ]' sh "$root/usr/bin/tormela" "$work/wm_class" || fail "the installed window did not appear"
echo "$(cat "$work/wm_class"); StartupWMClass=$wm_class"
grep -q "^WM_CLASS(STRING) = \"[^\"]*\", \"$wm_class\"\$" "$work/wm_class" \
    || fail "the window's WM_CLASS does not match StartupWMClass=$wm_class"
echo "package test passed"
