#!/usr/bin/env bash
# The options of an XScreenSaver display mode: --help lists them; a wrong one is refused with the list;
# every termination signal ends the saver with exit code 0, on the root window as in a window of its own.
. "$(dirname "$0")/lib.sh"

help=$("$QUILLOW" --help) || e2e_fail "--help did not end with exit code 0"
for option in -window -root -window-id -display; do
    grep -q -- "$option" <<<"$help" || e2e_fail "--help does not list $option"
done
"$QUILLOW" -fullscreen-please >/dev/null 2>&1 && e2e_fail "a wrong option was accepted"
"$QUILLOW" -window-id not-a-number >/dev/null 2>&1 && e2e_fail "a wrong window id was accepted"

e2e_start_xvfb 640x480x24
for mode in -root -window --root; do
    for signal in TERM INT HUP; do
        "$QUILLOW" "$mode" 2>"$E2E_ARTIFACTS/stderr.txt" &
        pid=$!
        sleep 0.7
        kill -"$signal" "$pid"
        e2e_wait_exit "$pid" 5
        [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIG$signal in $mode: exit code $E2E_EXIT_CODE"
        [ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "SIG$signal in $mode: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    done
done
# Nothing of the saver is left on the server: no window of its own.
xdotool search --name '^Quillow Screen Saver$' >/dev/null && e2e_fail "a window was left behind"

# Without its sprite sheets the saver says so on standard error, with the maker's address, and ends with
# exit code 1 after its failure message.
if [ ! -d /usr/share/quillow ]; then
    alone=$(mktemp -d /tmp/quillow-alone.XXXXXX)
    cp "$QUILLOW" "$alone/quillow"
    "$alone/quillow" -window 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    e2e_wait_exit "$pid" 10
    rm -rf "$alone"
    [ "$E2E_EXIT_CODE" = 1 ] || e2e_fail "without its sheets: exit code $E2E_EXIT_CODE"
    grep -q "One or more files are missing from application. Please download and re-install the software from http" \
        "$E2E_ARTIFACTS/stderr.txt" || e2e_fail "without its sheets: $(cat "$E2E_ARTIFACTS/stderr.txt")"
fi
e2e_pass
