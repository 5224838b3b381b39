#!/usr/bin/env bash
# quillow -window-id: the scene fills a window made by someone else (here xlogo), by its hexadecimal or
# decimal id; the screen around the window stays as it was; a termination signal ends the saver with exit
# code 0 and leaves the window to its owner.
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb 800x600x24

e2e_start_xlogo 400x300+200+150
# The logo is drawn in a child window that covers the top-level one; drawing goes there.
window=$((E2E_XLOGO_CHILD))
read -r wx wy ww wh < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
         END {print x, y, w, h}')

for id in "$(printf '0x%x' "$window")" "$window"; do
    "$QUILLOW" -window-id "$id" 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    shot=$(e2e_wait_logo "window-$id" 10 "$ww" "$wh" "$wx" "$wy") || exit 1
    # Outside the window (and its frame), only the desktop's background.
    [ "$(e2e_foreign_percent "$shot" "800x$((wy - 1))+0+0")" = 0 ] || e2e_fail "it drew above the window ($id)"
    [ "$(e2e_foreign_percent "$shot" "$((wx - 1))x600+0+0")" = 0 ] || e2e_fail "it drew left of the window ($id)"
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 5
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM did not end it with exit code 0 ($id)"
    xdotool search --onlyvisible --class xlogo >/dev/null || e2e_fail "the window of xlogo is gone ($id)"
done
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"

# A window that does not exist is an error, said on standard error.
"$QUILLOW" -window-id 0x7ffffff0 2>"$E2E_ARTIFACTS/stderr.txt" && e2e_fail "no error for a missing window"
grep -q "0x7ffffff0" "$E2E_ARTIFACTS/stderr.txt" || e2e_fail "the error does not name the window"
e2e_pass
