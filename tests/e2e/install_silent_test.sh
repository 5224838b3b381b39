#!/usr/bin/env bash
# The installer run silently (/S) by a user without administrator rights: the saver and its asset folder go
# below the user's profile, it becomes the current screen saver, it runs from there, the Start-menu entry
# makes it current again after another saver was picked, and the quiet uninstall removes every file and
# key it made and gives the user back the screen saver they had.
. "$(dirname "$0")/install_lib.sh"
installer=$(inst_dist_file 'Quillow-Setup-*.exe')
version=$(basename "$installer" .exe)
version=${version#Quillow-Setup-}
e2e_start 1280x800x24
inst_locate
inst_reset
INST_DESKTOP=$(saver_set_desktop 1280x800)

# 1. Install.
inst_run_and_settle "$installer" /S || e2e_fail "the silent install failed (exit code $?)"
[ "$(inst_files_below "$INST_DIR")" = "$(inst_expected_files)" ] ||
    e2e_fail "installed files differ from the expected set: $(inst_files_below "$INST_DIR" | tr '\n' ' ')"
inst_expect_sheets_as_built "$INST_DIR/zelvosoftware/quillow"
for entry in "Use Quillow Screen Saver.lnk" "Uninstall Quillow Screen Saver.lnk"; do
    [ -f "$INST_MENU_DIR/$entry" ] || e2e_fail "no Start-menu entry \"$entry\""
done

# 2. The registry: the current saver, the saved earlier one, the Add/Remove entry.
inst_expect_current_saver "$INST_DIR/quillow.scr"
inst_expect_value "$INST_DESKTOP_KEY" ScreenSaveActive 1
inst_expect_value "$INST_PRODUCT_KEY" PreviousScreenSaver "$INST_EARLIER_SAVER"
inst_expect_value "$INST_PRODUCT_KEY" PreviousScreenSaveActive 0
inst_expect_value "$INST_UNINSTALL_KEY" DisplayName "Quillow Screen Saver"
inst_expect_value "$INST_UNINSTALL_KEY" DisplayVersion "$version"
inst_expect_value "$INST_UNINSTALL_KEY" Publisher "Zelvo Software"
inst_expect_value "$INST_UNINSTALL_KEY" DisplayIcon "$INST_WIN_DIR\\quillow.scr"
inst_expect_value "$INST_UNINSTALL_KEY" InstallLocation "$INST_WIN_DIR"
inst_expect_value "$INST_UNINSTALL_KEY" UninstallString "\"$INST_WIN_DIR\\uninstall.exe\""
inst_expect_value "$INST_UNINSTALL_KEY" QuietUninstallString "\"$INST_WIN_DIR\\uninstall.exe\" /S"
inst_expect_value "$INST_UNINSTALL_KEY" NoModify 0x1
inst_expect_value "$INST_UNINSTALL_KEY" NoRepair 0x1
size=$(inst_reg_value "$INST_UNINSTALL_KEY" EstimatedSize) || e2e_fail "no EstimatedSize"
size_kb=$(($(du -sk "$INST_DIR" | cut -f1)))
[ $((size)) -gt $((size_kb / 2)) ] && [ $((size)) -lt $((size_kb * 2)) ] ||
    e2e_fail "EstimatedSize is $((size)) KB, the install folder takes $size_kb KB"

# 3. The saver as Windows would start it: the command in SCRNSAVE.EXE with /s.
inst_expect_saver_runs "$(inst_reg_value "$INST_DESKTOP_KEY" SCRNSAVE.EXE)" "$INST_DIR/zelvosoftware/quillow" \
    installed-saver

# 4. The user picks another saver; the Start-menu entry makes ours current again.
inst_reg_set "$INST_DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\another.scr'
inst_reg_set "$INST_DESKTOP_KEY" ScreenSaveActive 0
inst_run_and_settle start /wait "$INST_MENU_WIN_DIR\\Use Quillow Screen Saver.lnk" ||
    e2e_fail "the Start-menu entry \"Use Quillow Screen Saver\" failed"
inst_expect_current_saver "$INST_DIR/quillow.scr"
inst_expect_value "$INST_DESKTOP_KEY" ScreenSaveActive 1

# 5. Uninstall, with a snapshot left behind as a saver that was killed would leave it, and settings saved
#    by the settings dialog's OK.
cp "$INST_DIR/zelvosoftware/quillow/clover.bmp" "$INST_DIR/zelvosoftware/quillow/background.bmp"
for value in Monitors Clovers Speed FigureSeconds; do
    e2e_wine reg add "$INST_PRODUCT_KEY" /v "$value" /t REG_DWORD /d 2 /f >/dev/null 2>&1 ||
        e2e_fail "reg add $value"
done
inst_uninstall_quietly
inst_expect_uninstalled
e2e_pass
