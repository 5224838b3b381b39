#!/usr/bin/env bash
# What the saver does when it cannot run: a missing sprite file shows the failure message (Return ends the
# process with exit code 0), and a second saver start while one runs ends at once.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
e2e_start 1280x800x24
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
saver_set_desktop 1280x800 >/dev/null
dir="$E2E_ARTIFACTS/saver"

# 1. A sprite file missing: the message box with its title, above the saver window.
saver_install_copy "$dir"
rm "$dir/zelvosoftware/quillow/popleft.bmp"
saver_launch "$dir/quillow.scr" /s
box=$(saver_find_message_box 30) || e2e_fail "no message box for the missing sprite file"
e2e_screenshot missing-file >/dev/null
e2e_key "$box" Return
rc=$(saver_exit_code 10)
[ "$rc" = 0 ] || e2e_fail "Return on the message box did not end the saver with exit code 0 (got $rc)"
[ "$(saver_taskbar_state)" = "visible" ] || e2e_fail "the taskbar is not visible after the message"

# 2. A second saver start while the first runs ends at once; the first runs on.
saver_install_copy "$dir"
saver_launch "$dir/quillow.scr" /s
first=$SAVER_RC_FILE
saver_find_window 30 >/dev/null || e2e_fail "the saver window did not show"
saver_launch "$dir/quillow.scr" /s
rc=$(saver_exit_code 10)
[ "$rc" = 0 ] || e2e_fail "the second saver did not end at once (got $rc)"
[ ! -e "$first" ] || e2e_fail "the first saver ended too"
xdotool key Escape
rc=$(saver_exit_code 5 "$first")
[ "$rc" = 0 ] || e2e_fail "the first saver did not end on a key (got $rc)"
e2e_pass
