#!/usr/bin/env bash
# quillow -window-id on a window that its owner then makes larger and smaller: the scene is built anew at
# each new size and goes on over the whole window (the logo in its new corner, frames that differ over
# time), the screen around the window stays as it was, and a termination signal still ends the saver with
# exit code 0.
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb 800x600x24

e2e_start_xlogo 400x300+100+80
shell=$E2E_XLOGO
# The logo is drawn in a child window that follows the top-level one's size; drawing goes there.
window=$E2E_XLOGO_CHILD
geometry() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
             END {print x, y, w, h}'
}

"$QUILLOW" -window-id "$window" 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
read -r wx wy ww wh < <(geometry)
e2e_wait_logo start 10 "$ww" "$wh" "$wx" "$wy" >/dev/null

for size in "640 460" "300 200"; do
    read -r w h <<<"$size"
    xdotool windowsize "$shell" "$w" "$h"
    for _ in $(seq 50); do
        read -r wx wy ww wh < <(geometry)
        [ "$ww $wh" = "$w $h" ] && break
        sleep 0.1
    done
    [ "$ww $wh" = "$w $h" ] || e2e_fail "the window did not take the size $w x $h"
    shot=$(e2e_wait_logo "size-${w}x${h}" 10 "$ww" "$wh" "$wx" "$wy") || exit 1
    kill -0 "$pid" 2>/dev/null || e2e_fail "it ended when the window took the size $w x $h"
    # The scene goes on over the new area.
    sleep 1
    later=$(e2e_shot "size-${w}x${h}-later")
    convert "$shot" -crop "${ww}x${wh}+${wx}+${wy}" +repage "$E2E_ARTIFACTS/a.png"
    convert "$later" -crop "${ww}x${wh}+${wx}+${wy}" +repage "$E2E_ARTIFACTS/b.png"
    [ "$(e2e_changed_pixels "$E2E_ARTIFACTS/a.png" "$E2E_ARTIFACTS/b.png")" -gt 0 ] ||
        e2e_fail "nothing moved at the size $w x $h"
    # Around the window, only the desktop's background.
    [ "$(e2e_foreign_percent "$later" "800x$((wy - 1))+0+0")" = 0 ] || e2e_fail "it drew above the window"
    [ "$(e2e_foreign_percent "$later" "$((800 - wx - ww - 1))x600+$((wx + ww + 1))+0")" = 0 ] ||
        e2e_fail "it drew right of the window at the size $w x $h"
done

kill -TERM "$pid"
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM did not end it with exit code 0 (got $E2E_EXIT_CODE)"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
