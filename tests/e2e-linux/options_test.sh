#!/usr/bin/env bash
# The options of an XScreenSaver display mode: --help lists them; a wrong one is refused with the list; a
# wrong value of a setting is refused with one line naming the option and its values; every termination
# signal ends the saver with exit code 0, on the root window as in a window of its own.
. "$(dirname "$0")/lib.sh"

help=$("$QUILLOW" --help) || e2e_fail "--help did not end with exit code 0"
for option in -window -root -window-id -display -clovers -speed -figure-seconds -monitors; do
    grep -q -- "$option" <<<"$help" || e2e_fail "--help does not list $option"
done
"$QUILLOW" -fullscreen-please >/dev/null 2>&1 && e2e_fail "a wrong option was accepted"
"$QUILLOW" -window-id not-a-number >/dev/null 2>&1 && e2e_fail "a wrong window id was accepted"

# A wrong value of a setting: exit code 1 before any X connection, and one line on standard error that
# names the option as given and the values it takes. The arguments, then what the line must hold.
while IFS='|' read -r args expected; do
    read -r -a argv <<<"$args"
    DISPLAY=:nowhere "$QUILLOW" -window "${argv[@]}" >"$E2E_ARTIFACTS/stdout.txt" 2>"$E2E_ARTIFACTS/stderr.txt"
    code=$?
    [ "$code" = 1 ] || e2e_fail "$args: exit code $code"
    [ "$(wc -l <"$E2E_ARTIFACTS/stderr.txt")" = 1 ] || e2e_fail "$args: not one line: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    grep -qF -- "$expected" "$E2E_ARTIFACTS/stderr.txt" ||
        e2e_fail "$args: '$(cat "$E2E_ARTIFACTS/stderr.txt")' does not say '$expected'"
    [ -s "$E2E_ARTIFACTS/stdout.txt" ] && e2e_fail "$args: wrote to standard output"
done <<'CASES'
-clovers|-clovers takes a whole number from 0 to 64
-clovers 65|-clovers takes a whole number from 0 to 64, not "65"
--clovers twelve|--clovers takes a whole number from 0 to 64, not "twelve"
-clovers 12x|-clovers takes a whole number from 0 to 64, not "12x"
-clovers 18446744073709551632|-clovers takes a whole number from 0 to 64
-speed 24|-speed takes a whole number from 25 to 400 (percent), not "24"
--speed 401|--speed takes a whole number from 25 to 400 (percent), not "401"
-speed 0x64|-speed takes a whole number from 25 to 400 (percent), not "0x64"
-figure-seconds 121|-figure-seconds takes a whole number from 0 to 120 (seconds; 0: never), not "121"
--figure-seconds -1|--figure-seconds takes a whole number from 0 to 120 (seconds; 0: never), not "-1"
-figure-seconds|-figure-seconds takes a whole number from 0 to 120 (seconds; 0: never)
-monitors|-monitors takes each, main or span
--monitors both|--monitors takes each, main or span, not "both"
-clovers 8 -speed 50 -monitors SPAN|-monitors takes each, main or span, not "SPAN"
CASES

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
