#!/bin/bash
# "/a" hands over to the system's password-change dialog; where the system has none (wine), the program
# ends by itself with exit code 0, with or without a parent handle.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

for args in "/a" "/a 0" "/a 5678"; do
    # shellcheck disable=SC2086 # the switch and the handle are two arguments
    e2e_wine "$QUILLOW_SCR" $args &
    e2e_wait_exit $! 30
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "$args: exit code $rc (124: still running)"
done
e2e_pass
