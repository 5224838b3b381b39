#!/bin/bash
# "/c" opens the settings dialog, driven here as a user would with the keyboard: a slider moved and OK
# saves it; Cancel (Escape) saves nothing; Defaults then OK saves the defaults; About... shows the about
# dialog, whose Close returns to the settings; "/c:<handle>" makes the dialog that window's own.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}" "${PREVIEWHOST:?}"
e2e_start 1280x800x24

KEY='HKCU\Software\Zelvo Software\Quillow Screen Saver'
TITLE='^Quillow Screen Saver Settings$'

# The saved value as a number; empty when it is missing.
saved() {
    local hex
    hex=$(e2e_wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { print $3 }')
    [ -n "$hex" ] && echo $((hex))
}

# Opens the dialog with the arguments; sets DIALOG_PID and DIALOG.
open_dialog() {
    e2e_wine "$QUILLOW_SCR" "$@" &
    DIALOG_PID=$!
    DIALOG=$(e2e_find_window "$TITLE" 30)
    [ -n "$DIALOG" ] || e2e_fail "$*: no settings dialog"
    sleep 0.5 # mapped is not yet painted
}

expect_closed() {
    e2e_wait_exit "$DIALOG_PID" 20
    [ "$E2E_RC" = 0 ] || e2e_fail "$1: exit code $E2E_RC (124: still running)"
}

# 1. Nothing saved yet: the dialog shows the defaults; the preview moves in it.
e2e_wine reg delete "$KEY" /f >/dev/null 2>&1
open_dialog /c
shot1=$(e2e_screenshot dialog-1)
sleep 0.5
shot2=$(e2e_screenshot dialog-2)
e2e_geometry "$DIALOG"
# Without an owner, centred on the screen (its title bar lifts the inner area a little).
cx=$((WX + WW / 2)) cy=$((WY + WH / 2))
[ "$cx" -ge 637 ] && [ "$cx" -le 643 ] && [ "$cy" -ge 380 ] && [ "$cy" -le 420 ] ||
    e2e_fail "/c: the dialog is centred at $cx,$cy, not on the screen"
area="$((WW / 2))x$((WH / 2))+$WX+$WY"
convert "$shot1" -crop "$area" +repage "$E2E_ARTIFACTS/preview-1.png"
convert "$shot2" -crop "$area" +repage "$E2E_ARTIFACTS/preview-2.png"
differing=$(compare -metric AE "$E2E_ARTIFACTS/preview-1.png" "$E2E_ARTIFACTS/preview-2.png" null: 2>&1)
[ "$differing" -gt 0 ] 2>/dev/null || e2e_fail "the dialog's preview did not move"

# 2. Alt+C reaches the Clovers slider; three steps right, then OK (Enter).
e2e_key "$DIALOG" alt+c Right Right Right
sleep 0.3
e2e_key "$DIALOG" Return
expect_closed "OK"
[ "$(saved Clovers)" = 19 ] || e2e_fail "after OK the registry holds Clovers $(saved Clovers), not 19"
[ "$(saved Speed)" = 100 ] || e2e_fail "after OK the registry holds Speed $(saved Speed), not 100"

# 3. Cancel: the slider moves, Escape closes, nothing changes.
open_dialog /c
e2e_key "$DIALOG" alt+s End
sleep 0.3
e2e_key "$DIALOG" Escape
expect_closed "Cancel"
[ "$(saved Speed)" = 100 ] || e2e_fail "Cancel saved Speed $(saved Speed)"
[ "$(saved Clovers)" = 19 ] || e2e_fail "Cancel changed Clovers to $(saved Clovers)"

# 4. About... and back, then Defaults and OK.
open_dialog /c
e2e_key "$DIALOG" alt+a
about=$(e2e_find_window '^Quillow Screen Saver 2\.0$' 20)
[ -n "$about" ] || e2e_fail "About... showed no about dialog"
e2e_key "$about" Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Quillow Screen Saver 2\.0$' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '^Quillow Screen Saver 2\.0$' >/dev/null 2>&1 ||
    e2e_fail "Close left the about dialog open"
kill -0 "$DIALOG_PID" 2>/dev/null || e2e_fail "closing the about dialog ended the program"
e2e_key "$DIALOG" alt+d
sleep 0.3
e2e_key "$DIALOG" Return
expect_closed "Defaults"
[ "$(saved Clovers)" = 16 ] || e2e_fail "Defaults then OK saved Clovers $(saved Clovers), not 16"

# 5. "/c:<handle>" and "/c <handle>": owned by that window.
e2e_start_preview_host owner
handle=$E2E_HOST_HANDLE
host=$E2E_HOST_PID
hostWindow=$(e2e_find_window '^Quillow Preview Host$' 20)
for args in "/c:$handle" "/c $handle"; do
    # shellcheck disable=SC2086
    open_dialog $args
    owner=$(xprop -id "$DIALOG" WM_TRANSIENT_FOR 2>/dev/null | awk '{ print $NF }')
    [ -n "$hostWindow" ] && [ "$((owner))" = "$hostWindow" ] ||
        e2e_fail "$args: the dialog is owned by '$owner', not the host $hostWindow"
    e2e_key "$DIALOG" Escape
    expect_closed "$args"
done
pkill -P "$host"
e2e_pass
