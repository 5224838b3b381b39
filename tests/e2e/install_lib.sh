# Helpers of the end-to-end tests of what users download (install_*_test.sh), on top of lib.sh and
# saverlib.sh: where the installer puts things, the registry values it writes, and a check that an
# installed saver runs. Source it instead of lib.sh. It picks a wine prefix of its own, so that the
# registry state of these tests never reaches the saver's tests.
#
# Environment: E2E_BUILD_DIR; optional QUILLOW_SCR or QUILLOW_SAVER_DIR (see saverlib.sh; by default the
# build's saver folder), QUILLOW_DIST_DIR (the folder of the installer and the portable zip; by default
# $E2E_BUILD_DIR/dist) and QUILLOW_SHEET_LIST (the build's list of the asset folder's files; by default the
# one tests/e2e/CMakeLists.txt writes).

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    echo "install_lib.sh holds helpers for the install_*_test.sh tests; it is not a test itself" >&2
    exit 2
fi

: "${E2E_BUILD_DIR:?set E2E_BUILD_DIR to the build directory}"
export E2E_WINEPREFIX="$E2E_BUILD_DIR/wineprefix-install"
# The build's saver folder, for saverlib.sh and to compare with what was installed.
if [ -z "${QUILLOW_SAVER_DIR:-}" ] && [ -z "${QUILLOW_SCR:-}" ]; then
    QUILLOW_SAVER_DIR="$E2E_BUILD_DIR/saver"
fi
# Wine's menu builder would copy every Start-menu shortcut into the Linux desktop menu of whoever runs the
# tests.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/saverlib.sh"

INST_DIST_DIR="${QUILLOW_DIST_DIR:-$E2E_BUILD_DIR/dist}"
INST_DESKTOP_KEY='HKCU\Control Panel\Desktop'
INST_PRODUCT_KEY='HKCU\Software\Zelvo Software\Quillow Screen Saver'
INST_UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuillowScreenSaver'
# What the tests pretend the user had before: a saver of the system folder, switched off.
INST_EARLIER_SAVER='C:\windows\system32\scrnsave.scr'
# The sheets, relative to the asset folder (the eight, and the sets for scaled displays in sub-folders).
INST_SHEET_LIST="${QUILLOW_SHEET_LIST:-$E2E_BUILD_DIR/tests/e2e/sheet-files.txt}"
INST_SHEETS=$(cat "$INST_SHEET_LIST" 2>/dev/null) || e2e_fail "cannot read the list of sheets $INST_SHEET_LIST"

# The newest file of the dist folder that matches the pattern.
inst_dist_file() {
    local file
    file=$(ls -t "$INST_DIST_DIR"/$1 2>/dev/null | head -1)
    [ -n "$file" ] || e2e_fail "no $1 in $INST_DIST_DIR: build the installer and portable_zip targets"
    echo "$file"
}

# A value from the registry, exactly as stored; fails when the key or the value does not exist.
inst_reg_value() {
    local out try
    # Under load wine's reg.exe now and then ends before it prints anything: a missing value is only
    # believed when it says so three times.
    for try in 1 2 3; do
        out=$(e2e_wine reg query "$1" /v "$2" 2>/dev/null) && break
        [ "$try" = 3 ] && return 1
        sleep 0.5
    done
    # Lines read "    NAME    REG_SZ    VALUE"; an empty value leaves nothing after the type.
    printf '%s\n' "${out//$'\r'/}" | awk -v name="$2" '
        { line = $0; sub(/^ +/, "", line) }
        index(line, name "    REG_") == 1 {
            line = substr(line, length(name) + 5); sub(/^REG_[A-Z_]+/, "", line); sub(/^    /, "", line)
            print line; found = 1 }
        END { exit !found }'
}

inst_reg_set() { e2e_wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1 || e2e_fail "reg add $1 $2"; }

# Fails unless the registry value is the expected text.
inst_expect_value() {
    local value
    value=$(inst_reg_value "$1" "$2") || e2e_fail "$1 has no value $2"
    [ "$value" = "$3" ] || e2e_fail "$1 $2 is \"$value\", not \"$3\""
}

inst_expect_no_key() {
    ! e2e_wine reg query "$1" >/dev/null 2>&1 || e2e_fail "the key $1 is still there"
}

# The Windows and Linux paths of the install folder and of the Start-menu folder: sets INST_WIN_DIR,
# INST_DIR, INST_MENU_WIN_DIR and INST_MENU_DIR. Needs a running e2e_start.
inst_locate() {
    local local_app roaming_app
    local_app=$(e2e_wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')
    roaming_app=$(e2e_wine cmd /c echo '%APPDATA%' | tr -d '\r')
    INST_WIN_DIR="$local_app\\Programs\\Quillow Screen Saver"
    INST_MENU_WIN_DIR="$roaming_app\\Microsoft\\Windows\\Start Menu\\Programs\\Quillow Screen Saver"
    INST_DIR=$(winepath -u "$INST_WIN_DIR" 2>/dev/null)
    INST_MENU_DIR=$(winepath -u "$INST_MENU_WIN_DIR" 2>/dev/null)
    [ -n "$INST_DIR" ] && [ -n "$INST_MENU_DIR" ] || e2e_fail "cannot find the user's folders in the prefix"
}

# Forgets any earlier installation (a failed run may have left one) and sets up the user's earlier
# screen saver.
inst_reset() {
    e2e_wine reg delete "$INST_UNINSTALL_KEY" /f >/dev/null 2>&1
    e2e_wine reg delete 'HKCU\Software\Zelvo Software' /f >/dev/null 2>&1
    rm -rf "$INST_DIR" "$INST_MENU_DIR"
    inst_reg_set "$INST_DESKTOP_KEY" SCRNSAVE.EXE "$INST_EARLIER_SAVER"
    inst_reg_set "$INST_DESKTOP_KEY" ScreenSaveActive 0
}

# Runs a Windows program and waits for it and for every program it started: the uninstaller returns at
# once and does its work from a copy of itself in the temporary folder.
inst_run_and_settle() {
    local rc=0
    e2e_wine "$@" || rc=$?
    timeout 120 wineserver -w 9>&- || e2e_fail "wine programs still run 120 s after $1"
    return $rc
}

# Every file below a folder, relative to it, sorted.
inst_files_below() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# The files the installer puts into the install folder, sorted.
inst_expected_files() {
    {
        echo quillow.scr
        echo uninstall.exe
        echo use-quillow.cmd
        for sheet in $INST_SHEETS; do echo "zelvosoftware/quillow/$sheet"; done
    } | LC_ALL=C sort
}

# Fails unless every sheet below the asset folder (Linux path) is the build's own file of that name.
inst_expect_sheets_as_built() {
    local sheet
    for sheet in $INST_SHEETS; do
        cmp -s "$1/$sheet" "$QUILLOW_SAVER_DIR/zelvosoftware/quillow/$sheet" ||
            e2e_fail "$1/$sheet is not the build's $sheet"
    done
}

# Fails unless SCRNSAVE.EXE names the given saver file (Linux path; the value may be a short 8.3 path).
inst_expect_current_saver() {
    local value unix
    value=$(inst_reg_value "$INST_DESKTOP_KEY" SCRNSAVE.EXE) || e2e_fail "no SCRNSAVE.EXE"
    unix=$(winepath -u "$value" 2>/dev/null)
    [ -n "$unix" ] && [ -e "$unix" ] && [ "$(realpath "$unix")" = "$(realpath "$1")" ] ||
        e2e_fail "SCRNSAVE.EXE is \"$value\", not the saver $1"
}

# Runs a saver full screen over the known desktop ($INST_DESKTOP, from saver_set_desktop 1280x800): it
# must show its scene (the logo in its corner proves it read its sheets), show no failure message, end
# on a key press with exit code 0, and leave no snapshot in its asset folder (Linux path). The screenshot
# is saved under the name given.
inst_expect_saver_runs() {
    local saver=$1 assets=$2 name=$3 shot logo rc
    saver_launch "$saver" /s
    saver_find_window 30 >/dev/null || e2e_fail "the window of $saver did not show"
    sleep 1.5
    shot=$(e2e_screenshot "$name")
    logo=$(saver_region_diff_count "$INST_DESKTOP" "$shot" 160x64+1120+736)
    [ "$logo" -gt 1500 ] || e2e_fail "no logo in the bottom-right corner ($logo pixels differ there): $shot"
    [ -z "$(saver_find_message_box 1)" ] || e2e_fail "$saver showed its failure message"
    xdotool key space
    rc=$(saver_exit_code 10)
    [ "$rc" = 0 ] || e2e_fail "$saver did not end with exit code 0 on a key press (got $rc)"
    [ ! -e "$assets/background.bmp" ] || e2e_fail "$saver left its desktop snapshot behind"
}

# Runs the uninstaller registered for Add/Remove programs, quietly, as its QuietUninstallString says.
inst_uninstall_quietly() {
    local command exe
    command=$(inst_reg_value "$INST_UNINSTALL_KEY" QuietUninstallString) || e2e_fail "no QuietUninstallString"
    [[ "$command" =~ ^\"([^\"]+)\"\ /S$ ]] || e2e_fail "QuietUninstallString is not \"<path>\" /S: $command"
    exe=${BASH_REMATCH[1]}
    inst_run_and_settle "$exe" /S || e2e_fail "the uninstaller failed (exit code $?)"
}

# Fails unless nothing of the installation is left and the user's earlier screen saver is back.
inst_expect_uninstalled() {
    [ ! -e "$INST_DIR" ] || e2e_fail "left in the install folder: $(find "$INST_DIR" | tr '\n' ' ')"
    [ ! -e "$INST_MENU_DIR" ] || e2e_fail "left in the Start menu: $(find "$INST_MENU_DIR" | tr '\n' ' ')"
    inst_expect_no_key "$INST_UNINSTALL_KEY"
    inst_expect_no_key "$INST_PRODUCT_KEY"
    inst_expect_no_key 'HKCU\Software\Zelvo Software'
    inst_expect_value "$INST_DESKTOP_KEY" SCRNSAVE.EXE "$INST_EARLIER_SAVER"
    inst_expect_value "$INST_DESKTOP_KEY" ScreenSaveActive 0
}
