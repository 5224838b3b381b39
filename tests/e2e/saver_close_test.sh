#!/usr/bin/env bash
# Ways out that do not come from the user's input: another program closes the saver window (WM_CLOSE), or
# the session ends (WM_QUERYENDSESSION, then WM_ENDSESSION). The saver ends within a few seconds with exit
# code 0 and leaves the desktop as it was: the taskbar shown and no snapshot file in its asset folder. And a
# stale snapshot named "Background.bmp" from an earlier run (a file system keeps a name's letter case) does
# not stop the saver: it runs normally and leaves no snapshot behind.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
: "${CLOSE_SAVER:=$E2E_BUILD_DIR/tests/e2e/closesaver.exe}"
e2e_start 1280x800x24
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session, and its taskbar, alive
desktop=$(saver_set_desktop 1280x800)
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"
assets="$dir/zelvosoftware/quillow"

# Starts the saver and waits until it shows its scene.
start_saver() {
    saver_start "$dir"
    sleep 1.5
}

# Checks that the saver ended at once, cleanly, after the given request, and that the screen shows the
# desktop again; the screenshot is saved under the given name.
expect_clean_exit() {
    saver_expect_clean_exit "$1" "$dir"
    after=$(e2e_screenshot "after-$2")
    [ "$(saver_diff_count "$desktop" "$after")" -lt 2000 ] || e2e_fail "the desktop was not left as it was after $1"
}

# 1. WM_CLOSE from another program.
start_saver
[ "$(saver_taskbar_state)" = "hidden" ] || e2e_fail "the taskbar is not hidden while the saver runs"
e2e_screenshot running >/dev/null
e2e_wine "$CLOSE_SAVER" close || e2e_fail "no saver window to close"
expect_clean_exit "WM_CLOSE" close

# 2. The end of the session: the saver agrees to it, then ends.
start_saver
answer=$(e2e_wine "$CLOSE_SAVER" endsession | tr -d '\r')
[ "$answer" = 1 ] || e2e_fail "the saver did not agree to the end of the session (answered '$answer')"
expect_clean_exit "WM_ENDSESSION" endsession

# 3. A stale "Background.bmp": the name test takes it for the snapshot, the scene runs, nothing is left.
convert -size 32x32 xc:'#ff00ff' "BMP3:$assets/Background.bmp"
start_saver
[ -z "$(saver_find_message_box 1)" ] || e2e_fail "a failure message came up over a stale Background.bmp"
shot=$(e2e_screenshot stale-snapshot)
logo=$(saver_region_diff_count "$desktop" "$shot" 160x64+1120+736)
[ "$logo" -gt 1500 ] || e2e_fail "no logo in the bottom-right corner ($logo pixels differ there)"
changed=$(saver_diff_count "$desktop" "$shot")
[ "$changed" -lt 120000 ] || e2e_fail "$changed pixels differ from the desktop: the snapshot was not shown"
xdotool key space
expect_clean_exit "a key over a stale Background.bmp" stale
e2e_pass
