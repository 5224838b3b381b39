#!/usr/bin/env bash
# The saver installed in a folder whose name lies outside the ANSI code page starts, finds its pictures,
# writes and reads its desktop snapshot there, and shows the scene.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
e2e_start 1280x800x24
desktop=$(saver_set_desktop 1280x800)
dir="$E2E_ARTIFACTS/Заставка 屏幕保护"
saver_install_copy "$dir"
saver_launch "$dir/quillow.scr" /s
saver_find_window 30 >/dev/null || e2e_fail "the saver window did not show"
sleep 1.5
shot=$(e2e_screenshot scene)
# The logo in its corner proves the sheets were read; the desktop around it that the snapshot was.
logo=$(saver_region_diff_count "$desktop" "$shot" 160x64+1120+736)
[ "$logo" -gt 1500 ] || e2e_fail "no logo in the bottom-right corner ($logo pixels differ there)"
changed=$(saver_diff_count "$desktop" "$shot")
[ "$changed" -lt 120000 ] || e2e_fail "$changed pixels differ from the desktop: the snapshot was not shown"
[ -z "$(saver_find_message_box 1)" ] || e2e_fail "a failure message came up"
xdotool key space
rc=$(saver_exit_code 5)
[ "$rc" = 0 ] || e2e_fail "the saver did not end with exit code 0 (got $rc)"
e2e_pass
