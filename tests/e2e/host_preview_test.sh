#!/bin/bash
# "/p <handle>" paints the preview picture into the window it names, from its top-left corner, and the
# process ends by itself.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}" "${PREVIEWHOST:?}" "${QUILLOW_SOURCE_DIR:?}"
e2e_start

# The host prints its handle, then the screen position of its inner area.
hostOut="$E2E_ARTIFACTS/previewhost.txt"
e2e_wine "$PREVIEWHOST" >"$hostOut" &
for _ in $(seq 300); do
    [ "$(wc -l <"$hostOut")" -ge 2 ] && break
    sleep 0.1
done
handle=$(sed -n 1p "$hostOut" | tr -d '\r')
read -r x y <<<"$(sed -n 2p "$hostOut" | tr -d '\r')"
[ -n "$handle" ] && [ -n "$y" ] || e2e_fail "the preview host did not report its window"
e2e_wait_pixel "$((x + 1))" "$((y + 1))" 'srgb(255,0,255)' 20 || e2e_fail "the preview host did not show"

e2e_wine "$QUILLOW_SCR" /p "$handle" &
e2e_wait_exit $! 30
rc=$E2E_RC
[ "$rc" = 0 ] || e2e_fail "/p $handle: exit code $rc (124: still running)"

shot=$(e2e_screenshot painted)
# The host shows 152 x 112 pixels: the picture's first 151 columns and 112 rows, then one white column.
convert "$shot" -crop "151x112+$x+$y" +repage "$E2E_ARTIFACTS/shown.png"
convert "$QUILLOW_SOURCE_DIR/resources/bitmaps/preview.bmp" -crop 151x112+0+0 +repage "$E2E_ARTIFACTS/expected.png"
differing=$(compare -metric AE "$E2E_ARTIFACTS/shown.png" "$E2E_ARTIFACTS/expected.png" null: 2>&1)
[ "$differing" = 0 ] || e2e_fail "$differing pixels of the window differ from the preview picture"
for row in 0 55 111; do
    colour=$(e2e_pixel_of "$shot" "$((x + 151))" "$((y + row))")
    [ "$colour" = 'srgb(255,255,255)' ] || e2e_fail "column 151, row $row is $colour, not white"
done
e2e_pass
