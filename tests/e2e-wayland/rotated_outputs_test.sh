#!/usr/bin/env bash
# The desktop picture of a rotated or mirrored output lies the way the output shows it. A first saver in
# windows of its own (still: no clovers, no figure) puts its logo in each output's corner; a second saver
# above it takes its desktop picture, logo included, and draws its own logo over that one. Once the first
# has ended, each output shows exactly what it showed before: the first logo lives on in the second saver's
# picture, where the screen had it.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 transform 90 bg #3a6ea5 solid_color'
way_msg create_output >/dev/null
way_msg output HEADLESS-2 resolution 640x480 position 600 0 transform flipped-180 bg '#6e3aa5' solid_color >/dev/null
way_start_quillow QUILLOW_WAYLAND_IGNORE=zwlr_layer_shell_v1 --clovers 0 --figure-seconds 0
first=$WAY_QUILLOW_PID
way_wait_logo first-1 15 HEADLESS-1 100 >/dev/null || exit 1
way_wait_logo first-2 5 HEADLESS-2 100 >/dev/null || exit 1
way_start_quillow --clovers 0 --figure-seconds 0
sleep 2
kill -TERM "$first"
e2e_wait_exit "$first" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the first saver did not end with exit code 0"
for n in 1 2; do
    shot=$(e2e_shot "second-$n" "HEADLESS-$n")
    changed=$(e2e_changed_pixels "$E2E_ARTIFACTS/first-$n.png" "$shot")
    [ "$changed" = 0 ] || e2e_fail "HEADLESS-$n: the desktop picture lies otherwise than the screen ($changed pixels)"
done
kill -0 "$WAY_QUILLOW_PID" 2>/dev/null || e2e_fail "the second saver does not run"
e2e_pass
