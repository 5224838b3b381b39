#!/bin/bash
# "/p <handle>" shows the saver moving in the window it names, and ends once that window is destroyed.
# Where the sprite sheets are missing it paints the still preview picture instead, from the window's
# top-left corner, and ends by itself.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}" "${PREVIEWHOST:?}" "${QUILLOW_SOURCE_DIR:?}"
e2e_start

# Starts a preview host and waits until it shows; sets HOST_PID, HANDLE, X and Y.
start_host() {
    e2e_start_preview_host "$1"
    HOST_PID=$E2E_HOST_PID HANDLE=$E2E_HOST_HANDLE X=$E2E_HOST_X Y=$E2E_HOST_Y
    e2e_wait_pixel "$((X + 1))" "$((Y + 1))" 'srgb(255,0,255)' 20 || e2e_fail "the preview host did not show"
}

# ---- Moving, until the window goes ----
start_host moving
e2e_wine "$QUILLOW_SCR" /p "$HANDLE" &
preview=$!
area="152x112+$X+$Y"
sleep 2
first=$(e2e_screenshot moving-1)
sleep 0.5
second=$(e2e_screenshot moving-2)
convert "$first" -crop "$area" +repage "$E2E_ARTIFACTS/frame-1.png"
convert "$second" -crop "$area" +repage "$E2E_ARTIFACTS/frame-2.png"
differing=$(compare -metric AE "$E2E_ARTIFACTS/frame-1.png" "$E2E_ARTIFACTS/frame-2.png" null: 2>&1)
[ "$differing" -gt 0 ] 2>/dev/null || e2e_fail "the preview did not move ($differing pixels changed)"
magenta=$(convert "$E2E_ARTIFACTS/frame-2.png" -fill black +opaque 'srgb(255,0,255)' -fill white \
    -opaque 'srgb(255,0,255)' -format '%[fx:round(mean*w*h)]' info:)
# The desktop picture holds the host window itself, shrunk with the rest: a few magenta pixels are right.
[ "$magenta" -lt 4000 ] || e2e_fail "the preview left $magenta pixels of the window unpainted"
kill -0 "$preview" 2>/dev/null || e2e_fail "the preview ended while its window was there"

# $! is the shell that runs wine: the host is its child. Its window goes with it.
pkill -P "$HOST_PID"
e2e_wait_exit "$preview" 5
rc=$E2E_RC
[ "$rc" = 0 ] || e2e_fail "/p: exit code $rc once its window was gone (124: still running)"

# ---- Still, where the sheets are missing ----
alone="$E2E_ARTIFACTS/alone"
mkdir -p "$alone"
cp "$QUILLOW_SCR" "$alone/quillow.scr"
start_host still
e2e_wine "$alone/quillow.scr" /p "$HANDLE" &
e2e_wait_exit $! 30
rc=$E2E_RC
[ "$rc" = 0 ] || e2e_fail "/p $HANDLE without sheets: exit code $rc (124: still running)"
[ -z "$(ls -A "$alone" | grep -v '^quillow.scr$')" ] || e2e_fail "the still preview left files behind"

shot=$(e2e_screenshot painted)
# The host shows 152 x 112 pixels: the picture's first 151 columns and 112 rows, then one white column.
convert "$shot" -crop "151x112+$X+$Y" +repage "$E2E_ARTIFACTS/shown.png"
convert "$QUILLOW_SOURCE_DIR/resources/bitmaps/preview.bmp" -crop 151x112+0+0 +repage "$E2E_ARTIFACTS/expected.png"
differing=$(compare -metric AE "$E2E_ARTIFACTS/shown.png" "$E2E_ARTIFACTS/expected.png" null: 2>&1)
[ "$differing" = 0 ] || e2e_fail "$differing pixels of the window differ from the preview picture"
for row in 0 55 111; do
    colour=$(e2e_pixel_of "$shot" "$((X + 151))" "$((Y + row))")
    [ "$colour" = 'srgb(255,255,255)' ] || e2e_fail "column 151, row $row is $colour, not white"
done
pkill -P "$HOST_PID"
e2e_pass
