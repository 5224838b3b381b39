#!/usr/bin/env bash
# The monitors setting on two outputs: main shows the scene on the output at the layout's origin and
# leaves the other black; span shows one scene across both, its logo in the bottom-right corner of the
# whole, and clovers on both.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
way_msg create_output >/dev/null
way_msg output HEADLESS-2 resolution 800x600 position 800 0 bg '#6e3aa5' solid_color >/dev/null

way_start_quillow --monitors main
way_wait_logo main-1 15 HEADLESS-1 100 >/dev/null || exit 1
black=$(e2e_shot main-2 HEADLESS-2)
[ "$(way_foreign_percent "$black" '#000000')" = 0 ] || e2e_fail "the other output is not black"
e2e_shot main >/dev/null
kill -TERM "$WAY_QUILLOW_PID"
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "main: SIGTERM did not end it with exit code 0"

way_start_quillow --monitors span --clovers 64
way_wait_logo span-2 15 HEADLESS-2 100 >/dev/null || exit 1
one=$(e2e_shot span-1 HEADLESS-1)
way_logo_in_corner "$one" 100 && e2e_fail "span: a logo in the first output's corner too"
[ "$(way_foreign_percent "$one" '#3a6ea5')" -gt 0 ] || e2e_fail "span: no clover on the first output"
e2e_shot span >/dev/null
kill -TERM "$WAY_QUILLOW_PID"
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "span: SIGTERM did not end it with exit code 0"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
