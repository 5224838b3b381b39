#!/usr/bin/env bash
# The X server goes away under the running saver (it was stopped, or the session ended): the program ends
# at once with exit code 1 and says why in one line, in a window of its own as on the root window.
. "$(dirname "$0")/lib.sh"

for mode in -window -root; do
    e2e_start_xvfb 640x480x24
    server=${E2E_PIDS[-1]}
    "$QUILLOW" "$mode" 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    E2E_PIDS+=("$pid")
    sleep 1
    kill -0 "$pid" 2>/dev/null || e2e_fail "$mode: the saver did not run"
    kill -TERM "$server"
    e2e_wait_exit "$pid" 10
    [ "$E2E_EXIT_CODE" = 1 ] || e2e_fail "$mode: exit code $E2E_EXIT_CODE after the X server stopped"
    [ "$(wc -l <"$E2E_ARTIFACTS/stderr.txt")" = 1 ] ||
        e2e_fail "$mode: not one line on standard error: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    grep -q "^quillow: .*X display" "$E2E_ARTIFACTS/stderr.txt" ||
        e2e_fail "$mode: the message does not name the X display: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    wait "$server" 2>/dev/null
done
e2e_pass
