#!/usr/bin/env bash
# The saver on two monitors of different sizes: each shows the scene (its own logo in its own corner, and
# motion), a key ends the saver, and both show the desktop as it was afterwards.
#
# Wine sees two monitors in a nested X server (Xephyr) with two Xinerama heads, once it is told to read
# the heads from Xinerama instead of XRandR. That setting lives in a wine prefix of this test's own, so
# that no other test runs with it.
E2E_WINEPREFIX="${E2E_WINEPREFIX:-$E2E_BUILD_DIR/wineprefix-e2e-two-monitors}"
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"

# Head A is the primary monitor; head B sits right of it, smaller, its top aligned with A's.
A_W=800 A_H=600 B_W=640 B_H=480
SCREEN_W=$((A_W + B_W)) SCREEN_H=$A_H
XEPHYR_PID=""

# A nested X server with the two heads on the first free display from :141, in the host display.
start_two_heads() {
    local n pid
    for n in $(seq 141 190); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xephyr ":$n" +xinerama -screen "${A_W}x${A_H}+0+0" -screen "${B_W}x${B_H}+${A_W}+0" -nolisten tcp \
            -ac -noreset >/dev/null 2>&1 9>&- &
        pid=$!
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
                XEPHYR_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
    done
    return 1
}

e2e_start 1600x900x24
trap 'e2e_cleanup; [ -n "$XEPHYR_PID" ] && kill "$XEPHYR_PID" 2>/dev/null' EXIT
# The host's window manager would only manage Xephyr's window; the nested display gets its own.
kill "$E2E_TWM_PID" 2>/dev/null
start_two_heads || e2e_fail "no nested X server with two heads could be started"
twm -f "$E2E_LIB_DIR/twmrc" >/dev/null 2>&1 9>&- &
E2E_TWM_PID=$!
e2e_log "two heads on $DISPLAY: ${A_W}x${A_H} and ${B_W}x${B_H}"

# Wine reads the setting when its session starts: set it, then end that session.
e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w 9>&-

e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop "${SCREEN_W}x${SCREEN_H}")
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"
assets="$dir/zelvosoftware/quillow"

# The areas of the two heads, and their bottom-right corners where the logos stand (160 x 64).
HEAD_A="${A_W}x${A_H}+0+0"
HEAD_B="${B_W}x${B_H}+${A_W}+0"
LOGO_A="160x64+$((A_W - 160))+$((A_H - 64))"
LOGO_B="160x64+$((A_W + B_W - 160))+$((B_H - 64))"

saver_launch "$dir/quillow.scr" /s
window=$(saver_find_window 30) || e2e_fail "the saver window did not show"
e2e_geometry "$window"
e2e_log "saver window ${WW}x${WH} at $WX,$WY"
[ "$WX" = 0 ] && [ "$WY" = 0 ] && [ "$WW" = "$SCREEN_W" ] && [ "$WH" = "$SCREEN_H" ] ||
    e2e_fail "the saver window (${WW}x${WH} at $WX,$WY) does not cover both heads (${SCREEN_W}x${SCREEN_H})"

sleep 1.5
shot1=$(e2e_screenshot shot1)
sleep 1
shot2=$(e2e_screenshot shot2)
for head in A B; do
    area=HEAD_$head logo=LOGO_$head
    changed=$(saver_region_diff_count "$desktop" "$shot1" "${!area}")
    corner=$(saver_region_diff_count "$desktop" "$shot1" "${!logo}")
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
