#!/usr/bin/env bash
# The saver over a known desktop: it shows the desktop as it was with sprites over it, the logo in the
# bottom-right corner, animates, and ends at once with exit code 0 on a key, a click or a run of mouse
# movements, leaving the taskbar shown and no snapshot file behind.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
e2e_start 1280x800x24
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop 1280x800)
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"

# 1. The picture: the desktop except where sprites are, and the logo in the corner.
saver_start "$dir"
sleep 1.5
shot1=$(e2e_screenshot shot1)
sleep 1
shot2=$(e2e_screenshot shot2)
changed=$(saver_diff_count "$desktop" "$shot1")
[ "$changed" -gt 500 ] || e2e_fail "no sprites on the screen ($changed pixels differ from the desktop)"
[ "$changed" -lt 120000 ] || e2e_fail "$changed pixels differ from the desktop: more than the sprites"
read -r w h n <<<"$(saver_diff_regions "$desktop" "$shot1")"
e2e_log "desktop vs first screenshot: $changed pixels in $n regions, largest ${w}x${h}"
[ "$w" -le 240 ] && [ "$h" -le 200 ] || e2e_fail "a change of ${w}x${h} is larger than sprites make"
logo=$(saver_region_diff_count "$desktop" "$shot1" 160x64+1120+736)
[ "$logo" -gt 1500 ] || e2e_fail "no logo in the bottom-right corner ($logo pixels differ there)"
moved=$(saver_diff_count "$shot1" "$shot2")
[ "$moved" -gt 100 ] || e2e_fail "nothing moved in a second ($moved pixels)"
read -r w h n <<<"$(saver_diff_regions "$shot1" "$shot2")"
e2e_log "first vs second screenshot: $moved pixels in $n regions, largest ${w}x${h}"
[ "$w" -le 240 ] && [ "$h" -le 200 ] || e2e_fail "a change of ${w}x${h} between frames is larger than sprites make"

# 2. A key press ends it.
xdotool key space
saver_expect_clean_exit "a key press" "$dir"
after=$(e2e_screenshot after-key)
[ "$(saver_diff_count "$desktop" "$after")" -lt 2000 ] || e2e_fail "the desktop was not left as it was"

# 3. A click ends it.
saver_start "$dir"
sleep 1
xdotool click 1
saver_expect_clean_exit "a click" "$dir"

# 4. Mouse movements: the first never counts, the fifth counted one ends it.
saver_start "$dir"
sleep 1
for x in 300 340 380 420 460 500 540; do
    xdotool mousemove "$x" 300
    sleep 0.1
done
saver_expect_clean_exit "a run of mouse movements" "$dir"
e2e_pass
