#!/usr/bin/env bash
# The ways out: pointer motion ends the saver by the same rule as on the other systems (a few movements
# do not, a run of them does), a click ends it, and so do SIGTERM, SIGINT and SIGHUP, each with exit code
# 0. The compositor gone ends it with exit code 1 and one line on standard error.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'

run() {
    way_start_quillow "$@"
    way_wait_logo running 15 HEADLESS-1 100 >/dev/null || exit 1
}
expect_end() {
    e2e_wait_exit "$WAY_QUILLOW_PID" 5
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$1 did not end it with exit code 0 ($E2E_EXIT_CODE)"
    [ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained after $1: $(cat "$E2E_ARTIFACTS/stderr.txt")"
}

# The pointer comes onto the saver and moves three times: too little to end it.
run
way_pointer wait 500 move 20 20 wait 100 move 20 20 wait 100 move 20 20 || e2e_fail "the pointer helper failed"
sleep 1
kill -0 "$WAY_QUILLOW_PID" 2>/dev/null || e2e_fail "three pointer movements ended the saver"
# A run of movements does.
way_pointer wait 300 move 20 20 wait 100 move 20 20 wait 100 move 20 20 wait 100 move 20 20 wait 100 \
    move 20 20 || e2e_fail "the pointer helper failed"
expect_end "a run of pointer movements"

run
way_pointer wait 500 move 5 5 wait 100 click || e2e_fail "the pointer helper failed"
expect_end "a click"

for signal in TERM INT HUP; do
    run
    kill -"$signal" "$WAY_QUILLOW_PID"
    expect_end "SIG$signal"
done

run
kill -KILL "$WAY_SWAY_PID"
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 1 ] || e2e_fail "the compositor gone did not end it with exit code 1 ($E2E_EXIT_CODE)"
[ "$(wc -l <"$E2E_ARTIFACTS/stderr.txt")" = 1 ] && grep -q "^quillow: .*Wayland compositor" "$E2E_ARTIFACTS/stderr.txt" ||
    e2e_fail "not one line about the compositor on standard error: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
