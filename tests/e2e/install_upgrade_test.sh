#!/usr/bin/env bash
# Installing over an installation (an upgrade), this time through the installer's pages as a user clicks
# through them: it repairs the files, keeps one Add/Remove entry, and keeps the screen saver the user had
# before the first installation, so the uninstall still gives that one back. And a saver the user picked
# after installing is left alone by the uninstall.
. "$(dirname "$0")/install_lib.sh"
installer=$(inst_dist_file 'Quillow-Setup-*.exe')
e2e_start 1280x800x24
inst_locate
inst_reset
INST_DESKTOP=$(saver_set_desktop 1280x800)

# The number of Add/Remove entries of the user named "Quillow Screen Saver".
count_entries() {
    local key n=0 list
    list=$(e2e_wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r')
    while IFS= read -r key; do
        [ "$(inst_reg_value "$key" DisplayName)" = "Quillow Screen Saver" ] && n=$((n + 1))
    done < <(printf '%s\n' "$list" | grep '^HKEY_CURRENT_USER\\.*\\Uninstall\\.')
    echo "$n"
}

# 1. First installation, then damage: a sprite sheet overwritten.
inst_run_and_settle "$installer" /S || e2e_fail "the first install failed (exit code $?)"
[ "$(count_entries)" = 1 ] || e2e_fail "after one install there are $(count_entries) Add/Remove entries"
echo "not a bitmap" >"$INST_DIR/zelvosoftware/quillow/logo.bmp"

# 2. The upgrade, through the pages: Install on the welcome page, then Finish (which also asks for the
# Screen Saver settings; Wine has none to show). Return presses the default button of each page; while
# the files are copied there is none.
saver_launch "$installer"
window=$(e2e_find_window '^Quillow Screen Saver Setup$' 30)
[ -n "$window" ] || e2e_fail "the installer's window did not show"
for _ in $(seq 60); do
    [ -e "$SAVER_RC_FILE" ] && break
    e2e_key "$window" Return 2>/dev/null
    sleep 1
done
rc=$(saver_exit_code 5)
[ "$rc" = 0 ] || e2e_fail "the installer did not end with exit code 0 within 60 s (got $rc)"
timeout 120 wineserver -w 9>&- || e2e_fail "wine programs still run 120 s after the upgrade"

[ "$(count_entries)" = 1 ] || e2e_fail "after the upgrade there are $(count_entries) Add/Remove entries"
[ "$(inst_files_below "$INST_DIR")" = "$(inst_expected_files)" ] ||
    e2e_fail "installed files differ from the expected set: $(inst_files_below "$INST_DIR" | tr '\n' ' ')"
cmp -s "$INST_DIR/zelvosoftware/quillow/logo.bmp" "$QUILLOW_SAVER_DIR/zelvosoftware/quillow/logo.bmp" ||
    e2e_fail "the upgrade did not replace the damaged logo.bmp"
inst_expect_current_saver "$INST_DIR/quillow.scr"
inst_expect_value "$INST_PRODUCT_KEY" PreviousScreenSaver "$INST_EARLIER_SAVER"
inst_expect_value "$INST_PRODUCT_KEY" PreviousScreenSaveActive 0
inst_expect_saver_runs "$(inst_reg_value "$INST_DESKTOP_KEY" SCRNSAVE.EXE)" "$INST_DIR/zelvosoftware/quillow" \
    upgraded-saver

# 3. The uninstall gives back the saver from before the first installation.
inst_uninstall_quietly
inst_expect_uninstalled

# 4. Installed again, then the user picks another saver: the uninstall keeps the user's choice.
inst_run_and_settle "$installer" /S || e2e_fail "the install after the uninstall failed (exit code $?)"
inst_expect_current_saver "$INST_DIR/quillow.scr"
inst_reg_set "$INST_DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\another.scr'
inst_uninstall_quietly
inst_expect_value "$INST_DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\another.scr'
inst_expect_value "$INST_DESKTOP_KEY" ScreenSaveActive 1
[ ! -e "$INST_DIR" ] || e2e_fail "left in the install folder: $(find "$INST_DIR" | tr '\n' ' ')"
inst_expect_no_key "$INST_UNINSTALL_KEY"
inst_expect_no_key "$INST_PRODUCT_KEY"
e2e_pass
