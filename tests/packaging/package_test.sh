#!/bin/sh
# Installs the build into a scratch folder and checks what a desktop needs; then builds the
# Debian package, installs it into a scratch root with dpkg, and runs both programs from the
# installed files (the window under xvfb-run).
# Usage: package_test.sh BUILD-DIR
set -eu
build="$(cd "${1:?build folder}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=org.tormela.Tormela
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== cmake --install into a scratch folder"
cmake --install "$build" --prefix "$work/scratch" > "$work/install.log"
for file in bin/tormela bin/tormela-render "share/applications/$id.desktop" \
        "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" \
        share/man/man1/tormela-render.1; do
    [ -s "$work/scratch/$file" ] || fail "$file is not installed"
done
desktop-file-validate "$work/scratch/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/scratch/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$work/scratch/share/icons/hicolor/scalable/apps/$id.svg" \
    || fail "the icon is not the renderer's SVG"
grep -q 'patronymic' "$work/scratch/share/man/man1/tormela-render.1" || fail "man page"

echo "== the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/package/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation libcsv3; do
    echo "$depends" | grep -q "$package" || fail "the package does not depend on $package"
done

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
version="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/tormela-render" --version 2>/dev/null)"
[ "$version" = "tormela-render 1.0.0" ] || fail "tormela-render --version said: $version"

echo "== the installed window under xvfb-run"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" HOME="$work" xvfb-run -a sh -c '
    QT_QPA_PLATFORM=xcb "$1" & pid=$!
    if timeout 30 xdotool search --sync --onlyvisible --pid "$pid" > /dev/null; then shown=0; else shown=1; fi
    kill "$pid"; wait "$pid" 2>/dev/null
    exit $shown' sh "$root/usr/bin/tormela" || fail "the installed window did not appear"
echo "package test passed"
