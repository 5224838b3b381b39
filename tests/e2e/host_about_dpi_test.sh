#!/bin/bash
# At 144 DPI the about dialog's inner area and its controls grow by half: 377 x 255 pixels, the rule at y 180.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

# The prefix is shared: whatever happens, put the system's DPI back to 96.
restore_dpi() { e2e_wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1; }
trap 'restore_dpi; e2e_cleanup' EXIT
e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    e2e_fail "cannot set the DPI"

e2e_open_about /c
window=$E2E_ABOUT
restore_dpi # a process reads the DPI when it starts
[ -n "$window" ] || e2e_fail "no dialog"
e2e_geometry "$window"
[ "$WW" = 377 ] && [ "$WH" = 255 ] || e2e_fail "inner area ${WW}x$WH at 144 DPI"
sleep 0.5
shot=$(e2e_screenshot about-144dpi)
colour=$(e2e_pixel_of "$shot" "$((WX + 192))" "$((WY + 180))")
[ "$colour" != 'srgb(255,255,255)' ] || e2e_fail "no rule at y 180"

e2e_key "$window" Return
e2e_close_settings_after_about
[ "$E2E_RC" = 0 ] || e2e_fail "Enter, then Escape in the settings, gave exit code $E2E_RC"
e2e_pass
