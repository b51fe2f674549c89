#!/bin/sh
# Redraws the committed PNG sizes of the icon from the SVG drawings (needs rsvg-convert,
# Debian's librsvg2-bin); run it after changing a drawing.
set -eu
cd "$(dirname "$0")"
id=org.tormela.Tormela
for size in 16 24 32 48 256; do
    source=$id.svg
    [ -f "$id-$size.svg" ] && source=$id-$size.svg
    rsvg-convert --width=$size --height=$size "$source" --output="$id-$size.png"
done
