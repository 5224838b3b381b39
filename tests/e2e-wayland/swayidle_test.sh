#!/usr/bin/env bash
# Started by the compositor's idle watcher: swayidle with a timeout of one second starts the saver once
# nobody has touched anything for that long, the scene shows, and a key ends it with exit code 0.
. "$(dirname "$0")/lib.sh"
command -v swayidle >/dev/null || e2e_skip "swayidle is not installed (scripts/install-deps.sh installs it)"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
# The program through a wrapper that notes how it ended, in a folder the compositor's user may write.
notes="$WAY_DIR/shots/exit-codes"
e2e_write_exit_noting_wrapper "$WAY_DIR/program/quillow-noting-exit" "$WAY_QUILLOW" "$notes"
way_exec swayidle -w timeout 1 "$WAY_DIR/program/quillow-noting-exit" >"$E2E_ARTIFACTS/swayidle.log" 2>&1 &
E2E_PIDS+=($!)
way_wait_logo started 15 HEADLESS-1 100 >/dev/null || exit 1
pgrep -f "$WAY_QUILLOW" >/dev/null || e2e_fail "the saver does not run"

way_key space
for _ in $(seq 50); do
    [ -s "$notes" ] && break
    sleep 0.1
done
[ "$(cat "$notes" 2>/dev/null)" = 0 ] || e2e_fail "the saver ended with exit codes: $(tr '\n' ' ' <"$notes" 2>/dev/null)"
[ -s "$notes.stderr" ] && e2e_fail "it complained: $(cat "$notes.stderr")"
e2e_pass
