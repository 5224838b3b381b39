#!/bin/bash
# A saver start while another instance runs (here the settings dialog) ends at once, without a window; the
# first instance goes on.
. "$(dirname "$0")/lib.sh"
: "${QUILLOW_SCR:?}"
e2e_start

e2e_wine "$QUILLOW_SCR" /c &
first=$!
window=$(e2e_find_window '^Quillow Screen Saver Settings$' 30)
[ -n "$window" ] || e2e_fail "no dialog"

for args in /s ""; do
    # shellcheck disable=SC2086 # no argument at all for the empty command line
    e2e_wine "$QUILLOW_SCR" $args &
    e2e_wait_exit $! 30
    rc=$E2E_RC
    [ "$rc" = 0 ] || e2e_fail "second start '$args': exit code $rc (124: still running)"
done
windows=$(xdotool search --onlyvisible --name 'Quillow' 2>/dev/null | wc -l)
[ "$windows" = 1 ] || e2e_fail "$windows visible windows named Quillow, expected only the dialog"
kill -0 "$first" 2>/dev/null || e2e_fail "the first instance ended"

e2e_key "$window" Escape
e2e_wait_exit "$first" 20
rc=$E2E_RC
[ "$rc" = 0 ] || e2e_fail "the dialog's Escape gave exit code $rc"
e2e_pass
