#!/usr/bin/env bash
# Two runs of the saver given the same QUILLOW_SEED draw the same frames: their frame traces show the same
# drawing work frame by frame (the copies each frame made, which follow where every clover and the figure
# are); another seed draws other frames. The first frames are left out, since a repaint the system asks for
# while the window comes up may fall into any of them; the figure's timer (every 5 s) falls due after the
# frames compared.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/saverlib.sh"
e2e_start 1280x800x24
e2e_wine "$TASKBAR_STATE" --stay & # keeps the wine session alive between the runs
saver_set_desktop 1280x800 >/dev/null
dir="$E2E_ARTIFACTS/saver"
saver_install_copy "$dir"

first_frame=6
last_frame=45
# Runs the saver with QUILLOW_SEED set to the argument for about three seconds of frames and prints the
# copies of each frame compared, one frame a line.
run() {
    local trace="$E2E_ARTIFACTS/trace-$2.txt"
    rm -f "$trace"
    QUILLOW_SEED=$1 QUILLOW_FRAME_TRACE="$(winepath -w "$trace" 2>/dev/null 9>&-)" saver_start "$dir"
    # The trace is written out every 20 frames.
    for _ in $(seq 200); do
        [ "$(wc -l <"$trace" 2>/dev/null || echo 0)" -ge 60 ] && break
        sleep 0.05
    done
    xdotool key space
    saver_expect_clean_exit "a key (seed $1)" "$dir"
    [ "$(wc -l <"$trace")" -ge "$last_frame" ] || e2e_fail "seed $1: fewer than $last_frame frames in the trace"
    awk -v first="$first_frame" -v last="$last_frame" 'NR >= first && NR <= last { print $4 - calls } { calls = $4 }' \
        "$trace"
}

# A run that fails ends only its own subshell: the test ends with it.
first=$(run 5 first) || exit 1
second=$(run 5 second) || exit 1
[ "$first" = "$second" ] ||
    e2e_fail "seed 5 drew other frames the second time: $(diff <(echo "$first") <(echo "$second") | head -5)"
[ "$(echo "$first" | sort -u | wc -l)" -gt 1 ] || e2e_fail "every frame made as many copies: nothing to compare"
other=$(run 6 other) || exit 1
[ "$other" != "$first" ] || e2e_fail "seeds 5 and 6 drew the same frames"
e2e_pass
