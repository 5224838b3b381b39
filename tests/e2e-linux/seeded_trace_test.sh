#!/usr/bin/env bash
# Two runs given the same QUILLOW_SEED draw the same frames: the frame traces of two runs of three seconds
# show the same drawing work frame by frame (the copies each frame made, which follow where every clover
# and the figure are); another seed, or no seed, draws other frames, and a seed that is not a whole number
# is no seed. Many clovers on a small screen overlap often, so that the copies of a frame tell where they
# are. The figure pops up at the start and its timer waits longer than the runs: what a frame draws depends
# on the random numbers alone, not on when a timer fell due.
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb 320x240x24

frames=40
# Runs the saver with QUILLOW_SEED set to the argument (unset for none) and prints the copies of each of
# its first frames, one frame a line.
run() {
    local trace="$E2E_ARTIFACTS/trace-$2.txt" pid
    rm -f "$trace"
    xsetroot -solid "$E2E_BACKGROUND"
    if [ -n "$1" ]; then
        QUILLOW_SEED=$1 QUILLOW_FRAME_TRACE="$trace" "$QUILLOW" --root --clovers 64 --figure-seconds 120 \
            2>"$E2E_ARTIFACTS/stderr.txt" &
    else
        env -u QUILLOW_SEED QUILLOW_FRAME_TRACE="$trace" "$QUILLOW" --root --clovers 64 --figure-seconds 120 \
            2>"$E2E_ARTIFACTS/stderr.txt" &
    fi
    pid=$!
    sleep 3
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 5
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "seed '$1': exit code $E2E_EXIT_CODE"
    [ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "seed '$1': $(cat "$E2E_ARTIFACTS/stderr.txt")"
    [ "$(wc -l <"$trace")" -gt "$frames" ] || e2e_fail "seed '$1': fewer than $frames frames in 3 s"
    awk -v frames="$frames" 'NR > 1 && NR <= frames + 1 { print $4 - calls } { calls = $4 }' "$trace"
}

# A run that fails ends only its own subshell: the test ends with it.
first=$(run 5 first) || exit 1
second=$(run 5 second) || exit 1
[ "$first" = "$second" ] ||
    e2e_fail "seed 5 drew other frames the second time: $(diff <(echo "$first") <(echo "$second") | head -5)"
[ "$(echo "$first" | sort -u | wc -l)" -gt 1 ] || e2e_fail "every frame made as many copies: nothing to compare"
other=$(run 6 other) || exit 1
[ "$other" != "$first" ] || e2e_fail "seeds 5 and 6 drew the same frames"
unseeded=$(run "" unseeded) || exit 1
[ "$unseeded" != "$first" ] || e2e_fail "a run without a seed drew the frames of seed 5"
invalid_first=$(run 5x invalid-first) || exit 1
invalid_second=$(run 5x invalid-second) || exit 1
[ "$invalid_first" != "$invalid_second" ] || e2e_fail "QUILLOW_SEED=5x fixed the frames: it is not a whole number"
e2e_pass
