#!/usr/bin/env bash
# Where the compositor offers no picture of the desktop (screencopy taken away here), the saver's
# surfaces are transparent outside the sprites and the live desktop shows through: a new background
# colour set while the saver runs shows around the clovers. A key ends it with exit code 0.
. "$(dirname "$0")/lib.sh"
way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
way_start_quillow QUILLOW_WAYLAND_IGNORE=zwlr_screencopy_manager_v1
way_wait_logo running 15 HEADLESS-1 100 >/dev/null || exit 1
[ "$(way_foreign_percent "$E2E_ARTIFACTS/running.png" '#3a6ea5')" -lt 20 ] ||
    e2e_fail "the desktop does not show through"

way_msg output HEADLESS-1 bg '#a53a3a' solid_color >/dev/null
for _ in $(seq 20); do
    sleep 0.25
    shot=$(e2e_shot changed HEADLESS-1)
    [ "$(way_foreign_percent "$shot" '#a53a3a')" -lt 20 ] && break
done
[ "$(way_foreign_percent "$shot" '#a53a3a')" -lt 20 ] || e2e_fail "the new desktop does not show through"
way_logo_in_corner "$shot" 100 || e2e_fail "the scene is gone"
cp "$shot" "$E2E_ARTIFACTS/transparent.png"

way_key space
e2e_wait_exit "$WAY_QUILLOW_PID" 5
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "a key did not end it with exit code 0 ($E2E_EXIT_CODE)"
[ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "it complained: $(cat "$E2E_ARTIFACTS/stderr.txt")"
e2e_pass
