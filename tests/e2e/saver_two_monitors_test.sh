#!/usr/bin/env bash
# The saver on two monitors of different sizes: each shows the scene (its own logo in its own corner, and
# motion), a key ends the saver, and both show the desktop as it was afterwards.
E2E_WINEPREFIX="${E2E_WINEPREFIX:-$E2E_BUILD_DIR/wineprefix-e2e-two-heads}"
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
. "$(dirname "$0")/twoheadslib.sh"

twoheads_start 800x600 640x480
twoheads_set_dpi 96
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop "${TWOHEADS_W}x${TWOHEADS_H}")
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"
assets="$dir/zelvosoftware/quillow"

saver_launch "$dir/quillow.scr" /s
window=$(saver_find_window 30) || e2e_fail "the saver window did not show"
e2e_geometry "$window"
e2e_log "saver window ${WW}x${WH} at $WX,$WY"
[ "$WX" = 0 ] && [ "$WY" = 0 ] && [ "$WW" = "$TWOHEADS_W" ] && [ "$WH" = "$TWOHEADS_H" ] ||
    e2e_fail "the saver window (${WW}x${WH} at $WX,$WY) does not cover both heads"

sleep 1.5
shot1=$(e2e_screenshot shot1)
sleep 1
shot2=$(e2e_screenshot shot2)
for head in A B; do
    area=HEAD_$head
    changed=$(saver_region_diff_count "$desktop" "$shot1" "${!area}")
    corner=$(saver_region_diff_count "$desktop" "$shot1" "$(twoheads_corner "${!area}" 160x64)")
    moved=$(saver_region_diff_count "$shot1" "$shot2" "${!area}")
    e2e_log "head $head: $changed pixels differ from the desktop, $corner in the logo corner, $moved moved"
    [ "$changed" -gt 500 ] || e2e_fail "no sprites on head $head"
    [ "$changed" -lt 120000 ] || e2e_fail "head $head differs from the desktop more than sprites make it"
    [ "$corner" -gt 1500 ] || e2e_fail "no logo in the bottom-right corner of head $head"
    [ "$moved" -gt 100 ] || e2e_fail "nothing moved on head $head in a second"
done

e2e_key "$window" space
rc=$(saver_exit_code 5)
[ "$rc" = 0 ] || e2e_fail "after a key press the saver did not end with exit code 0 within 5 s (got $rc)"
[ ! -e "$assets/background.bmp" ] || e2e_fail "the desktop snapshot was left in the asset folder"
[ "$(saver_taskbar_state)" = "visible" ] || e2e_fail "the taskbar is not visible after a key press"
after=$(e2e_screenshot after-key)
for head in A B; do
    area=HEAD_$head
    left=$(saver_region_diff_count "$desktop" "$after" "${!area}")
    [ "$left" -lt 2000 ] || e2e_fail "head $head was not left as it was ($left pixels differ)"
done
e2e_pass
