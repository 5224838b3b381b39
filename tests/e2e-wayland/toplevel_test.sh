#!/usr/bin/env bash
# Where the compositor has no layer shell (taken away here), each output gets a full-screen window of the
# saver's own instead: the scene over the desktop, the logo in each output's corner, and a key ends it with
# exit code 0.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
way_msg create_output >/dev/null
way_msg output HEADLESS-2 resolution 640x480 position 800 0 bg '#6e3aa5' solid_color >/dev/null
way_start_quillow QUILLOW_WAYLAND_IGNORE=zwlr_layer_shell_v1
way_wait_logo running-1 15 HEADLESS-1 100 >/dev/null || exit 1
way_wait_logo running-2 5 HEADLESS-2 100 >/dev/null || exit 1
[ "$(way_msg -t get_tree | grep -c '"app_id": "quillow"')" = 2 ] || e2e_fail "not one window on each output"
[ "$(way_foreign_percent "$E2E_ARTIFACTS/running-1.png" '#3a6ea5')" -lt 20 ] || e2e_fail "no desktop under the scene"
e2e_shot toplevel >/dev/null

way_key space
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a key did not end it with exit code 0 ($E2E_EXIT_CODE)"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
