#!/bin/bash
# "/p" alone and "/p 0" name no window: the process ends by itself and paints nothing, in particular not
# the top-left corner of the screen (the device context of handle 0).
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

corner() { convert "$1" -crop 160x120+0+0 +repage "$2"; }
corner "$(e2e_screenshot before)" "$E2E_ARTIFACTS/corner-before.png"
for args in "/p" "/p 0"; do
    # shellcheck disable=SC2086 # the switch and the handle are two arguments
    e2e_wine "$QUILLOW_SCR" $args &
    e2e_wait_exit $! 30
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "$args: exit code $rc (124: still running)"
    sleep 0.5
    corner "$(e2e_screenshot "after-${args//[\/ ]/}")" "$E2E_ARTIFACTS/corner-after.png"
    differing=$(compare -metric AE "$E2E_ARTIFACTS/corner-before.png" "$E2E_ARTIFACTS/corner-after.png" null: 2>&1)
    [ "$differing" = 0 ] || e2e_fail "$args painted $differing pixels of the screen's top-left corner"
done
e2e_pass
