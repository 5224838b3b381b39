#!/usr/bin/env bash
# quillow -window: a full-screen window of its own shows the desktop with the logo in its corner and
# moving clovers, and ends with exit code 0 on a key, on a mouse button, and after a few mouse movements.
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb 800x600x24

run() {
    "$QUILLOW" -window 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillow Screen Saver$' | head -1)
    [ -n "$window" ] || e2e_fail "no window"
}

# The scene over the desktop, moving.
run
first=$(e2e_wait_logo first 10 800 600 0 0) || exit 1
sleep 0.5
second=$(e2e_shot second)
[ "$(e2e_changed_pixels "$first" "$second")" -gt 0 ] || e2e_fail "nothing moved in half a second"
# The desktop still shows around the sprites: the middle row is mostly the background colour.
[ "$(e2e_foreign_percent "$second" 800x1+0+300)" -lt 50 ] || e2e_fail "the desktop is not shown"
xdotool key --window "$window" space
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a key did not end it with exit code 0"

# A mouse button.
run
sleep 0.5
xdotool mousemove --window "$window" 400 300 click 1 2>/dev/null
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a click did not end it with exit code 0"

# Mouse movements: the first only places the pointer, the fifth counted one ends the saver.
run
sleep 0.5
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((100 + step * 40)) $((100 + step * 30)) 2>/dev/null
    sleep 0.1
done
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "mouse movements did not end it with exit code 0"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
