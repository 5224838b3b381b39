#!/usr/bin/env bash
# The display mode changes while the saver runs (another program sets a resolution, as a game or a remote
# session does): the saver goes on over the new screen, with its logo in the new corner and its sprites
# moving, through a smaller mode and back to the first one; then input ends it with everything as it was.
# The X server is a nested one (Xephyr) that can change its size, as a monitor's resolution changes.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
. "$(dirname "$0")/twoheadslib.sh"
SET_DISPLAY_MODE="$E2E_BUILD_DIR/tests/e2e/setdisplaymode.exe"

twoheads_start_nested 1296x1040 -resizeable -screen 1280x1024
e2e_log "display $DISPLAY, prefix $WINEPREFIX"

e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop 1280x1024)
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"
saver_launch "$dir/quillow.scr" /s
window=$(saver_find_window 30) || e2e_fail "the saver window did not show"
sleep 1

# The saver covers the screen, shows its logo in the screen's bottom-right corner and moves. $1 names the
# step for the screenshots.
expect_running_over() {
    local step=$1 w=$2 h=$3 shot1 shot2 corner moved
    e2e_geometry "$window"
    e2e_log "$step: saver window ${WW}x${WH} at $WX,$WY"
    [ "$WX" = 0 ] && [ "$WY" = 0 ] && [ "$WW" = "$w" ] && [ "$WH" = "$h" ] ||
        e2e_fail "$step: the saver window (${WW}x${WH} at $WX,$WY) does not cover the ${w}x${h} screen"
    [ "$(saver_exit_code 0)" = 124 ] || e2e_fail "$step: the saver ended"
    shot1=$(e2e_screenshot "$step-1")
    sleep 1
    shot2=$(e2e_screenshot "$step-2")
    corner=$(saver_region_diff_count "$desktop" "$shot1" "160x64+$((w - 160))+$((h - 64))")
    moved=$(saver_region_diff_count "$shot1" "$shot2" "${w}x${h}+0+0")
    e2e_log "$step: $corner pixels differ from the desktop in the logo corner, $moved moved in a second"
    [ "$corner" -gt 1500 ] || e2e_fail "$step: no logo in the bottom-right corner of the ${w}x${h} screen"
    [ "$moved" -gt 100 ] || e2e_fail "$step: nothing moved in a second"
}

expect_running_over start 1280 1024
result=$(e2e_wine "$SET_DISPLAY_MODE" 1024 768 | tr -d '\r')
[ "$result" = 0 ] || e2e_fail "the display mode 1024x768 could not be set ($result)"
sleep 1.5
xdpyinfo | grep -q 'dimensions: *1024x768 ' || e2e_fail "the X screen is not 1024x768 after the change"
expect_running_over smaller 1024 768

result=$(e2e_wine "$SET_DISPLAY_MODE" | tr -d '\r')
[ "$result" = 0 ] || e2e_fail "the first display mode could not be set back ($result)"
sleep 1.5
expect_running_over back 1280 1024

# A key ends it, as before any change: the saver takes the front back after following the layout.
timeout 5 xdotool mousemove --sync 500 500
xdotool key space
saver_expect_clean_exit "a key after two display mode changes" "$dir"
after=$(e2e_screenshot after-key)
left=$(saver_region_diff_count "$desktop" "$after" 1280x1024+0+0)
[ "$left" -lt 2000 ] || e2e_fail "the screen was not left as it was ($left pixels differ)"
e2e_pass
