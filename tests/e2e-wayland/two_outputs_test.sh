#!/usr/bin/env bash
# Two outputs, the second at scale 2: each shows the scene over the desktop that was there, with the logo
# in its bottom-right corner drawn for its own scale (the 200% pictures on the second), and clovers that
# move; a key ends the saver with exit code 0, and then every output shows the desktop exactly as before.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 1280x720 position 0 0 bg #3a6ea5 solid_color'
way_msg create_output >/dev/null
way_msg output HEADLESS-2 resolution 1280x720 position 1280 0 scale 2 bg '#6e3aa5' solid_color >/dev/null
sleep 0.5
e2e_shot before-1 HEADLESS-1 >/dev/null || e2e_fail "grim failed"
e2e_shot before-2 HEADLESS-2 >/dev/null

way_start_quillow
first1=$(way_wait_logo first-1 15 HEADLESS-1 100) || exit 1
first2=$(way_wait_logo first-2 5 HEADLESS-2 200) || exit 1
sleep 0.5
later1=$(e2e_shot later-1 HEADLESS-1)
later2=$(e2e_shot later-2 HEADLESS-2)
e2e_shot two-outputs >/dev/null
[ "$(e2e_changed_pixels "$first1" "$later1")" -gt 0 ] || e2e_fail "nothing moved on HEADLESS-1"
[ "$(e2e_changed_pixels "$first2" "$later2")" -gt 0 ] || e2e_fail "nothing moved on HEADLESS-2"
# Around the sprites each output shows its own desktop, pixel for pixel.
for n in 1 2; do
    changed=$(e2e_changed_pixels "$E2E_ARTIFACTS/before-$n.png" "$E2E_ARTIFACTS/later-$n.png")
    [ "$changed" -lt $((1280 * 720 / 5)) ] || e2e_fail "HEADLESS-$n differs from its desktop in $changed pixels"
done

way_key space
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a key did not end it with exit code 0 ($E2E_EXIT_CODE)"
for n in 1 2; do
    after=$(e2e_shot "after-$n" "HEADLESS-$n")
    [ "$(e2e_changed_pixels "$E2E_ARTIFACTS/before-$n.png" "$after")" = 0 ] ||
        e2e_fail "HEADLESS-$n does not show its desktop as before"
done
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
