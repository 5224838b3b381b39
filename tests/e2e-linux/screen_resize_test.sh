#!/usr/bin/env bash
# quillow -window on a screen whose size changes (a nested X server that can change its size, as a
# monitor's resolution changes): the window follows the screen, the scene is built anew for each size and
# goes on over all of it (the logo in the new corner, frames that differ over time), and a key still ends
# it with exit code 0.
. "$(dirname "$0")/lib.sh"
command -v Xephyr >/dev/null || e2e_skip "Xephyr is not installed"
command -v xrandr >/dev/null || e2e_skip "xrandr is not installed"
e2e_start_xvfb 1100x900x24
e2e_start_server Xephyr -resizeable -screen 800x600 -nolisten tcp || e2e_fail "no nested X server"
xsetroot -solid "$E2E_BACKGROUND"

"$QUILLOW" -window 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillow Screen Saver$' | head -1)
[ -n "$window" ] || e2e_fail "no window"
e2e_wait_logo start 10 800 600 0 0 >/dev/null

for size in 640x480 1024x768; do
    w=${size%x*}
    h=${size#*x}
    xrandr -s "$size" 2>/dev/null
    xdpyinfo | grep -q "dimensions: *${size} " || e2e_fail "the screen did not take the size $size"
    shot=$(e2e_wait_logo "size-$size" 10 "$w" "$h" 0 0) || exit 1
    kill -0 "$pid" 2>/dev/null || e2e_fail "it ended when the screen took the size $size"
    read -r ww wh < <(xwininfo -id "$window" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
    [ "${ww}x${wh}" = "$size" ] || e2e_fail "the window is ${ww}x${wh} on the $size screen"
    sleep 1
    later=$(e2e_shot "size-$size-later")
    [ "$(e2e_changed_pixels "$shot" "$later")" -gt 0 ] || e2e_fail "nothing moved at the size $size"
done

xdotool key --window "$window" space
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a key did not end it with exit code 0 (got $E2E_EXIT_CODE)"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
