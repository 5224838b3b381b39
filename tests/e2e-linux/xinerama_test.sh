#!/usr/bin/env bash
# Two monitors side by side (Xephyr with Xinerama, nested in Xvfb): quillow -window covers both, and each
# head shows the scene with its own logo in its bottom-right corner.
. "$(dirname "$0")/lib.sh"
command -v Xephyr >/dev/null || e2e_skip "Xephyr (xserver-xephyr) is not installed"
e2e_start_server Xvfb -nolisten tcp -noreset -screen 0 1700x700x24 || e2e_fail "no X server"
e2e_start_server Xephyr -nolisten tcp -noreset +xinerama -screen 800x600+0+0 -screen 800x600+800+0 ||
    e2e_fail "no Xephyr"
xsetroot -solid "$E2E_BACKGROUND"

"$QUILLOW" -window 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillow Screen Saver$' | head -1)
[ -n "$window" ] || e2e_fail "no window"
[ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = 1600x600 ] ||
    e2e_fail "the window does not cover both monitors"
e2e_wait_logo right 10 800 600 800 0 >/dev/null || exit 1
e2e_wait_logo left 10 800 600 0 0 >/dev/null || exit 1
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM did not end it with exit code 0"
e2e_pass
