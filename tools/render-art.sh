#!/bin/sh
# Renders the Quillow artwork from its source, resources/art/quillow_art.py, into the files a build uses:
#   resources/bitmaps/zelvosoftware/quillow/*.bmp  the eight sprite sheets (24-bit, transparent = pure green 00FF00)
#   resources/bitmaps/zelvosoftware/quillow/<percent>/*.bmp  the same eight drawn for a display scaled to <percent>,
#                  for every scale that resources/sheets.cmake names (150 and 200)
#   resources/bitmaps/{preview,aboutlogo,website}.bmp  the program's own pictures (24-bit)
#   resources/icons/quillow.ico  16, 32 (also 16 colours), 48 and 256 pixels
# The rendered files are committed, so a build needs none of the tools below. Run this again after changing the art;
# the output is byte-identical from run to run on the same tools.
#
# Needs: python3, cmake (to read the scales), rsvg-convert and ImageMagick 6 convert, and the fonts of
# fonts-dejavu-core, fonts-liberation and fonts-urw-base35. On Debian:
#   apt-get install python3 cmake librsvg2-bin imagemagick fonts-dejavu-core fonts-liberation fonts-urw-base35
#
# Usage: tools/render-art.sh [--preview DIR]
#   --preview DIR  also writes PNG previews to DIR: every picture as it is, the small ones enlarged 4 times, and each
#                  sprite sheet over mid-grey with the key colour made transparent (the scaled sets in
#                  sub-folders of DIR named after their percentage).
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

for tool in python3 cmake rsvg-convert convert; do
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

# The sprites, as the art source lists them, and the scales of the extra sheet sets, as the build names them.
sprites=$(python3 "$root/resources/art/quillow_art.py" --list | awk '$2 == "sprite" { print $1 }')
printf 'include("%s")\nexecute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${QUILLOW_SHEET_SCALES}")\n' \
    "$root/resources/sheets.cmake" >"$work/scales.cmake"
scales=$(cmake -P "$work/scales.cmake" | tr ';' ' ')

python3 "$root/resources/art/quillow_art.py" "$work/svg"
for scale in $scales; do
    python3 "$root/resources/art/quillow_art.py" --scale "$scale" "$work/svg$scale"
done

# Render the SVG $1 of the folder $work/svg$2 to a PNG with an alpha channel, at the size the SVG names.
render() {
    rsvg-convert --format=png --output="$work/$1$2.png" "$work/svg$2/$1.svg"
}

# Sprite sheets: an edge pixel is opaque when at least half covered and keeps its own (not premultiplied) colour,
# otherwise it becomes the key colour. An opaque pixel that happens to be exactly the key is nudged to 00FE00.
# Arguments: the sheet's name, the suffix of its SVG folder, the folder of the BMP.
render_sheet() {
    render "$1" "$2"
    convert "$work/$1$2.png" -alpha set -channel A -threshold 50% +channel \
        -fill 'rgba(0,254,0,1)' -opaque 'rgba(0,255,0,1)' \
        -background 'rgb(0,255,0)' -alpha remove -alpha off \
        -strip -type TrueColor "BMP3:$3/$1.bmp"
}
for name in $sprites; do
    render_sheet "$name" "" "$sheets"
done
for scale in $scales; do
    mkdir -p "$sheets/$scale"
    for name in $sprites; do
        render_sheet "$name" "$scale" "$sheets/$scale"
    done
done

# The program's own pictures carry their own opaque ground.
for name in preview aboutlogo website; do
    render "$name" ""
    convert "$work/$name.png" -background white -alpha remove -alpha off \
        -strip -type TrueColor "BMP3:$bitmaps/$name.bmp"
done

# The icon: 32-bit images with soft edges, and a 32 x 32 image in the 16 standard colours with a hard edge.
for name in icon16 icon32 icon32vga icon48 icon256; do
    render "$name" ""
done
python3 "$root/resources/art/make_ico.py" "$icons/quillow.ico" \
    "$work/icon16.png" "$work/icon32.png" "$work/icon32vga.png:4" "$work/icon48.png" "$work/icon256.png"

# Previews of the sheets of one folder: each as it is, and over mid-grey enlarged by $3.
# Arguments: the folder of the BMPs, the folder of the previews, the enlargement.
preview_sheets() {
    mkdir -p "$2"
    for name in $sprites; do
        convert "$1/$name.bmp" -strip "$2/$name.png"
        convert "$1/$name.bmp" -transparent 'rgb(0,255,0)' -background '#808080' -flatten \
            -scale "$3" -strip "$2/$name-on-grey.png"
    done
}

if [ -n "$preview" ]; then
    preview_sheets "$sheets" "$preview" 200%
    for scale in $scales; do
        preview_sheets "$sheets/$scale" "$preview/$scale" 100%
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
