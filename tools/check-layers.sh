#!/usr/bin/env bash
# Fails when a product file includes a header its layer may not see. The layers, from the bottom: platform,
# engine, scene, host; a file may include its own layer and those beneath it, and of the platform only the
# services it needs: the engine draws and does nothing else. Each side of the platform (win32, the software
# drawing, the simulated system, the Linux program's) stands on the shared platform files and, for the
# software sides, on the software drawing; no side includes another, but each display system of the Linux
# program (X11, Wayland) stands on what they share (platform/linux). The Windows screen-saver services are Windows'
# own: neither the Linux program's platform nor its host sees them.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the include prefixes its files may use. The longest folder that holds a file decides for it.
# A bare name (no folder) is a header of the file's own folder or of its side's include folder.
rules='
platform/soft:  platform/PixelRect.h platform/Drawing.h platform/BmpFile.h platform/BmpRle.h platform/soft/
platform/sim:   platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/SaverServices.h platform/BmpFile.h platform/BorrowedDC.h platform/soft/ platform/sim/
platform/linux: platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/BmpFile.h platform/BorrowedDC.h platform/soft/ platform/linux/
platform/x11:   platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/BmpFile.h platform/BorrowedDC.h platform/soft/ platform/linux/ platform/x11/
platform/wayland: platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/BmpFile.h platform/BorrowedDC.h platform/soft/ platform/linux/ platform/wayland/
platform/win32: platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/SaverServices.h platform/BmpFile.h platform/BmpRle.h platform/BorrowedDC.h
                platform/win32/
platform:       platform/PixelRect.h platform/Drawing.h platform/Windowing.h platform/ProcessFilesTime.h
                platform/SaverServices.h platform/BmpFile.h platform/BmpRle.h platform/BorrowedDC.h
engine:         platform/PixelRect.h platform/Drawing.h platform/BorrowedDC.h engine/
scene:          platform/PixelRect.h platform/Drawing.h platform/BorrowedDC.h platform/Windowing.h
                platform/ProcessFilesTime.h engine/ scene/
host:           platform/PixelRect.h platform/Drawing.h platform/BorrowedDC.h platform/Windowing.h
                platform/ProcessFilesTime.h platform/SaverServices.h engine/ scene/ host/ resources/
host/linux:     platform/PixelRect.h platform/Drawing.h platform/BorrowedDC.h platform/Windowing.h
                platform/ProcessFilesTime.h platform/linux/Linux.h platform/x11/X11.h
                platform/wayland/Wayland.h engine/ scene/ host/
'

# The allowed prefixes of a folder: its row, continuation lines included.
allowed_for() {
    awk -v folder="$1" '
        /^[a-z0-9\/]+:/ { current = $1; sub(/:$/, "", current); $1 = "" }
        current == folder { print }' <<<"$rules" | tr -s ' \n' '\n' | grep -v '^$'
}

folder_of() {
    local file=$1 best="" folder
    for folder in $folders; do
        if [[ "$file" == "$folder/"* && ${#folder} -gt ${#best} ]]; then
            best=$folder
        fi
    done
    echo "$best"
}

declare -A allowed
folders=$(awk '/^[a-z0-9\/]+:/ { sub(/:$/, "", $1); print $1 }' <<<"$rules")
for folder in $folders; do
    allowed[$folder]=$(allowed_for "$folder" | tr '\n' ' ')
done

bad=0
while IFS= read -r file; do
    folder=$(folder_of "$file")
    while IFS=: read -r line target; do
        [[ "$target" != */* ]] && continue
        ok=0
        for prefix in ${allowed[$folder]}; do
            if [[ "$target" == "$prefix"* ]]; then
                ok=1
                break
            fi
        done
        if [ "$ok" -eq 0 ]; then
            echo "$file:$line: includes \"$target\", which $folder/ may not see"
            bad=1
        fi
    done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(git ls-files 'platform/*' 'engine/*' 'scene/*' 'host/*' | grep -E '\.(cpp|h)$')
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "layers: every include stays within what its layer may see"
