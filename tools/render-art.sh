#!/bin/sh
# Renders the Quillow artwork from its source, resources/art/quillow_art.py, into the files a build uses:
#   resources/bitmaps/zelvosoftware/quillow/*.bmp  the eight sprite sheets (24-bit, transparent = pure green 00FF00)
#   resources/bitmaps/{preview,aboutlogo,website}.bmp  the program's own pictures (24-bit)
#   resources/icons/quillow.ico  16, 32 (also 16 colours), 48 and 256 pixels
# The rendered files are committed, so a build needs none of the tools below. Run this again after changing the art;
# the output is byte-identical from run to run on the same tools.
#
# Needs: python3, rsvg-convert (Debian package librsvg2-bin), ImageMagick 6 convert (imagemagick) and the fonts of
# fonts-dejavu-core, fonts-liberation and fonts-urw-base35.
#
# Usage: tools/render-art.sh [--preview DIR]
#   --preview DIR  also writes PNG previews to DIR: every picture as it is, the small ones enlarged 4 times, and each
#                  sprite sheet over mid-grey with the key colour made transparent.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
preview=""
if [ $# -gt 0 ]; then
    if [ "$1" = "--preview" ] && [ $# -eq 2 ]; then
        preview=$2
    else
        echo "usage: $0 [--preview DIR]" >&2
        exit 2
    fi
fi

for tool in python3 rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "render-art: $tool is missing" >&2; exit 1; }
done
for family in "DejaVu Sans" "Liberation Sans Narrow" "URW Bookman"; do
    if command -v fc-list >/dev/null 2>&1 && [ -z "$(fc-list "$family" family)" ]; then
        echo "render-art: font \"$family\" is missing (fonts-dejavu-core, fonts-liberation, fonts-urw-base35)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

sheets=$root/resources/bitmaps/zelvosoftware/quillow
bitmaps=$root/resources/bitmaps
icons=$root/resources/icons
mkdir -p "$sheets" "$icons"

python3 "$root/resources/art/quillow_art.py" "$work/svg"

# Render an SVG to a PNG with an alpha channel, at the size the SVG names.
render() {
    rsvg-convert --format=png --output="$work/$1.png" "$work/svg/$1.svg"
}

# Sprite sheets: an edge pixel is opaque when at least half covered and keeps its own (not premultiplied) colour,
# otherwise it becomes the key colour. An opaque pixel that happens to be exactly the key is nudged to 00FE00.
for name in logo walkright walkleft popbottom poptop popleft popright clover; do
    render "$name"
    convert "$work/$name.png" -alpha set -channel A -threshold 50% +channel \
        -fill 'rgba(0,254,0,1)' -opaque 'rgba(0,255,0,1)' \
        -background 'rgb(0,255,0)' -alpha remove -alpha off \
        -strip -type TrueColor "BMP3:$sheets/$name.bmp"
done

# The program's own pictures carry their own opaque ground.
for name in preview aboutlogo website; do
    render "$name"
    convert "$work/$name.png" -background white -alpha remove -alpha off \
        -strip -type TrueColor "BMP3:$bitmaps/$name.bmp"
done

# The icon: 32-bit images with soft edges, and a 32 x 32 image in the 16 standard colours with a hard edge.
for name in icon16 icon32 icon32vga icon48 icon256; do
    render "$name"
done
python3 "$root/resources/art/make_ico.py" "$icons/quillow.ico" \
    "$work/icon16.png" "$work/icon32.png" "$work/icon32vga.png:4" "$work/icon48.png" "$work/icon256.png"

if [ -n "$preview" ]; then
    mkdir -p "$preview"
    for name in logo walkright walkleft popbottom poptop popleft popright clover; do
        convert "$sheets/$name.bmp" -strip "$preview/$name.png"
        convert "$sheets/$name.bmp" -transparent 'rgb(0,255,0)' -background '#808080' -flatten \
            -scale 200% -strip "$preview/$name-on-grey.png"
    done
    for name in preview aboutlogo website; do
        convert "$bitmaps/$name.bmp" -strip "$preview/$name.png"
        convert "$bitmaps/$name.bmp" -scale 400% -strip "$preview/$name-x4.png"
    done
    convert "$work/icon16.png" "$work/icon32.png" "$work/icon32vga.png" "$work/icon48.png" \
        -background '#808080' -alpha remove -scale 800% -gravity center -extent 384x384 \
        -bordercolor white -border 4 +append -strip "$preview/icons-small-x8.png"
    convert "$work/icon256.png" -background '#808080' -alpha remove -strip "$preview/icon256.png"
fi
