#!/bin/bash
# Every way out of the about dialog returns to the settings dialog: a click on Close, Escape, and the
# frame's close command (Alt+F4, which sends the dialog WM_CLOSE as the close box does); the settings
# dialog then closes with exit code 0.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

for way in click escape close; do
    e2e_open_about /c
    window=$E2E_ABOUT
    [ -n "$window" ] || e2e_fail "$way: no dialog"
    e2e_geometry "$window"
    sleep 0.5
    case $way in
    click) e2e_click "$((WX + 160 + 40))" "$((WY + 128 + 13))" ;; # the middle of CmdClose
    escape) e2e_key "$window" Escape ;;
    close) e2e_key "$window" alt+F4 ;;
    esac
    e2e_close_settings_after_about
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "$way: exit code $rc (124: still running, 125: the about dialog stayed, 126: ended with it)"
done
e2e_pass
