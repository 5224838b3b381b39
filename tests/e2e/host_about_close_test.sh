#!/bin/bash
# Every way out of the about dialog ends the program with exit code 0: a click on Close, Escape, and the
# frame's close command (Alt+F4, which sends the dialog WM_CLOSE as the close box does).
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

for way in click escape close; do
    e2e_wine "$QUILLOW_SCR" /c &
    pid=$!
    window=$(e2e_find_window '^Quillow Screen Saver 2\.0$' 30)
    [ -n "$window" ] || e2e_fail "$way: no dialog"
    e2e_geometry "$window"
    sleep 0.5
    case $way in
    click) e2e_click "$((WX + 160 + 40))" "$((WY + 128 + 13))" ;; # the middle of CmdClose
    escape) e2e_key "$window" Escape ;;
    close) e2e_key "$window" alt+F4 ;;
    esac
    e2e_wait_exit "$pid" 20
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "$way: exit code $rc (124: still running)"
done
e2e_pass
