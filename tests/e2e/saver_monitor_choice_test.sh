#!/usr/bin/env bash
# The user's choice of monitors, saved in the registry, on two heads of different sizes (800x600, the
# primary, and 640x480 right of it, tops aligned):
#   each (0): a scene on each head, each with its logo in its own corner;
#   main (1): the scene on the primary only, the other head plain black all the time;
#   span (2): one scene over both; the rectangle's bottom-right corner lies below the smaller head, so the
#             one logo stands in that head's corner, nearest to it, and none on the primary.
# A key ends the saver each time. With SHOTS_DIR set, the first screenshot of each run is kept there.
E2E_WINEPREFIX="${E2E_WINEPREFIX:-$E2E_BUILD_DIR/wineprefix-e2e-two-heads}"
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
. "$(dirname "$0")/twoheadslib.sh"

KEY='HKCU\Software\Zelvo Software\Quillow Screen Saver'

twoheads_start 800x600 640x480
# The other tests of this prefix expect the saver as it comes: the saved choice goes, however this ends.
forget_choice() { e2e_wine reg delete "$KEY" /f >/dev/null 2>&1; }
trap 'forget_choice; twoheads_cleanup' EXIT
forget_choice
twoheads_set_dpi 96
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop "${TWOHEADS_W}x${TWOHEADS_H}")
black="$E2E_ARTIFACTS/black.png"
convert -size "${TWOHEADS_W}x${TWOHEADS_H}" xc:black "$black"
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"

# Pixels of an area that differ from the desktop, in the logo's corner of an area, and that moved.
changed() { saver_region_diff_count "$desktop" "$1" "$2"; }
corner() { saver_region_diff_count "$desktop" "$1" "$(twoheads_corner "$2" 160x64)"; }
moved() { saver_region_diff_count "$shot1" "$shot2" "$1"; }
not_black() { saver_region_diff_count "$black" "$1" "$2"; }

expect_scene() { # head area name
    local c m k
    c=$(changed "$shot1" "$1") m=$(moved "$1") k=$(corner "$shot1" "$1")
    e2e_log "$choice, head $2: $c pixels differ from the desktop, $m moved, $k in the logo corner"
    [ "$c" -gt 500 ] || e2e_fail "$choice: no sprites on head $2"
    [ "$c" -lt 120000 ] || e2e_fail "$choice: head $2 differs from the desktop more than sprites make it"
    [ "$m" -gt 100 ] || e2e_fail "$choice: nothing moved on head $2 in a second"
}
expect_logo() { # head area name
    local k
    k=$(corner "$shot1" "$1")
    [ "$k" -gt 1500 ] || e2e_fail "$choice: no logo in the bottom-right corner of head $2 ($k)"
}
expect_no_logo() { # head area name: a clover may pass the corner, but not in both pictures
    local k1 k2
    k1=$(corner "$shot1" "$1") k2=$(corner "$shot2" "$1")
    [ "$k1" -lt 1500 ] || [ "$k2" -lt 1500 ] || e2e_fail "$choice: a logo in the corner of head $2 ($k1, $k2)"
}

for value in 0 1 2; do
    choice=$(echo "each main span" | cut -d' ' -f$((value + 1)))
    e2e_wine reg add "$KEY" /v Monitors /t REG_DWORD /d "$value" /f >/dev/null 2>&1 ||
        e2e_fail "could not save the choice $choice"
    saver_launch "$dir/quillow.scr" /s
    window=$(saver_find_window 30) || e2e_fail "$choice: the saver window did not show"
    e2e_geometry "$window"
    [ "$WX" = 0 ] && [ "$WY" = 0 ] && [ "$WW" = "$TWOHEADS_W" ] && [ "$WH" = "$TWOHEADS_H" ] ||
        e2e_fail "$choice: the saver window (${WW}x${WH} at $WX,$WY) does not cover both heads"
    sleep 1.5
    shot1=$(e2e_screenshot "$choice-1")
    sleep 1
    shot2=$(e2e_screenshot "$choice-2")
    [ -n "${SHOTS_DIR:-}" ] && cp "$shot1" "$SHOTS_DIR/two-monitors-$choice.png"

    case $choice in
    each)
        expect_scene "$HEAD_A" A && expect_logo "$HEAD_A" A
        expect_scene "$HEAD_B" B && expect_logo "$HEAD_B" B
        ;;
    main)
        expect_scene "$HEAD_A" A && expect_logo "$HEAD_A" A
        for shot in "$shot1" "$shot2"; do
            lit=$(not_black "$shot" "$HEAD_B")
            e2e_log "main, head B: $lit pixels not black"
            [ "$lit" = 0 ] || e2e_fail "main: head B is not plain black ($lit pixels are not)"
        done
        ;;
    span)
        expect_scene "$HEAD_A" A && expect_no_logo "$HEAD_A" A
        expect_scene "$HEAD_B" B && expect_logo "$HEAD_B" B
        ;;
    esac

    e2e_key "$window" space
    rc=$(saver_exit_code 5)
    [ "$rc" = 0 ] || e2e_fail "$choice: after a key press the saver did not end with exit code 0 (got $rc)"
    [ ! -e "$dir/zelvosoftware/quillow/background.bmp" ] || e2e_fail "$choice: the snapshot was left behind"
    after=$(e2e_screenshot "$choice-after")
    for head in A B; do
        area=HEAD_$head
        left=$(changed "$after" "${!area}")
        [ "$left" -lt 2000 ] || e2e_fail "$choice: head $head was not left as it was ($left pixels differ)"
    done
done
e2e_pass
