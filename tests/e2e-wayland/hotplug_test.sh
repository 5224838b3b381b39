#!/usr/bin/env bash
# The outputs change while the saver runs, and it goes on: a third output created gets a scene of its own,
# and a new size a scene of that size; an output rescaled shows the pictures of its new scale; an output
# switched off leaves the others running.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
way_msg create_output >/dev/null
way_msg output HEADLESS-2 resolution 640x480 position 800 0 >/dev/null
way_start_quillow
way_wait_logo first 15 HEADLESS-1 100 >/dev/null || exit 1

way_msg create_output >/dev/null
way_msg output HEADLESS-3 resolution 640x480 position 1440 0 >/dev/null
way_wait_logo created 10 HEADLESS-3 100 >/dev/null || exit 1
way_msg output HEADLESS-3 resolution 800x600 >/dev/null
resized=$(way_wait_logo resized 10 HEADLESS-3 100) || exit 1
[ "$(identify -format '%w' "$resized")" = 800 ] || e2e_fail "the output did not take its new size"
way_msg output HEADLESS-1 scale 2 >/dev/null
way_wait_logo rescaled 10 HEADLESS-1 200 >/dev/null || exit 1
# The desktop of the rescaled output is the same picture: its pixels did not change.
[ "$(way_foreign_percent "$E2E_ARTIFACTS/rescaled.png" '#3a6ea5' 800x1+0+300)" -lt 50 ] ||
    e2e_fail "the rescaled output lost its desktop"

way_msg output HEADLESS-2 disable >/dev/null
sleep 1
kill -0 "$WAY_QUILLOW_PID" 2>/dev/null || e2e_fail "the saver ended when an output went away"
one=$(e2e_shot one-left HEADLESS-1)
sleep 0.5
two=$(e2e_shot still-moving HEADLESS-1)
[ "$(e2e_changed_pixels "$one" "$two")" -gt 0 ] || e2e_fail "nothing moved after an output went away"

kill -TERM "$WAY_QUILLOW_PID"
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM did not end it with exit code 0 ($E2E_EXIT_CODE)"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
