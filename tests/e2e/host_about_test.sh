#!/bin/bash
# About... of the settings dialog ("/c" and "/c:1234") shows the about dialog centred over it, so on the
# screen, with a white inner area of 251 x 170 pixels (96 DPI), the focus on Close and Tab moving it
# between the two buttons; Enter closes it, back to the settings dialog.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start 1280x800x24

for args in /c /c:1234; do
    name=${args//[\/:]/}
    e2e_open_about "$args"
    window=$E2E_ABOUT
    [ -n "$window" ] || e2e_fail "$args: no dialog"
    e2e_geometry "$window"
    [ "$WW" = 251 ] && [ "$WH" = 170 ] || e2e_fail "$args: inner area ${WW}x$WH"
    # The frame is centred; its title bar lifts the inner area's centre above the screen's centre by half
    # the bar's height at most.
    cx=$((WX + WW / 2)) cy=$((WY + WH / 2))
    [ "$cx" -ge 638 ] && [ "$cx" -le 642 ] || e2e_fail "$args: centred at x $cx, not 640"
    [ "$cy" -ge 380 ] && [ "$cy" -le 420 ] || e2e_fail "$args: centred at y $cy, not about 400"
    sleep 0.5 # mapped is not yet painted
    shot=$(e2e_screenshot "about-$name")
    for point in "2 2" "248 167" "5 110" "150 160"; do
        read -r px py <<<"$point"
        colour=$(e2e_pixel_of "$shot" "$((WX + px))" "$((WY + py))")
        [ "$colour" = 'srgb(255,255,255)' ] || e2e_fail "$args: background at $px,$py is $colour"
    done
    # Line1: an etched rule across y 120 from x 16 to 240, darker than the background.
    colour=$(e2e_pixel_of "$shot" "$((WX + 128))" "$((WY + 120))")
    [ "$colour" != 'srgb(255,255,255)' ] || e2e_fail "$args: no rule at y 120"

    # Tab order: Close, then CmdWebsite, then Close again. Whichever has the focus wears the default
    # frame, so Close's picture changes with the first Tab and comes back with the second.
    closeArea="81x27+$((WX + 160))+$((WY + 128))"
    convert "$shot" -crop "$closeArea" +repage "$E2E_ARTIFACTS/close-focused.png"
    e2e_key "$window" Tab
    e2e_wait_area "$closeArea" "$E2E_ARTIFACTS/close-focused.png" differs 10 ||
        e2e_fail "$args: Tab left Close as it was"
    e2e_key "$window" Tab
    e2e_wait_area "$closeArea" "$E2E_ARTIFACTS/close-focused.png" same 10 ||
        e2e_fail "$args: a second Tab did not bring the focus back to Close"

    e2e_key "$window" Return
    e2e_close_settings_after_about
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "$args: Enter, then Escape in the settings, gave exit code $rc"
done
e2e_pass
