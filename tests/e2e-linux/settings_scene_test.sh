#!/usr/bin/env bash
# The settings' options change the scene, as XScreenSaver runs the mode (--root): no clover and no figure
# leave the desktop and the logo standing still; a short figure period brings the figure; many clovers
# cover more of the desktop than a few; on two monitors, main leaves the other one black and span shows
# one logo in the corner of the whole. (The pace is left to the scene's own tests, which count the steps;
# screenshots cannot tell how many frames lie between them.)
. "$(dirname "$0")/lib.sh"
e2e_start_xvfb 640x480x24
# Above the logo: the part of the screen where only clovers and the figure can differ from the desktop.
above_logo=640x400+0+0

# The number of pixels of an area WxH+X+Y of a screenshot that are not the desktop's background colour.
foreign_pixels() {
    convert "$1" -crop "$2" +repage -fill black -opaque "$E2E_BACKGROUND" -fill white +opaque black \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Starts the saver on the root window with the options given, and waits for its logo. The root window is
# painted afresh first: the last frame of the run before stays on it, and would be the next one's desktop.
start() {
    xsetroot -solid "$E2E_BACKGROUND"
    "$QUILLOW" --root "$@" 2>"$E2E_ARTIFACTS/stderr.txt" &
    pid=$!
    e2e_wait_logo started 10 640 480 0 0 >/dev/null || exit 1
}

stop() {
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 5
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$1: exit code $E2E_EXIT_CODE"
    [ -s "$E2E_ARTIFACTS/stderr.txt" ] && e2e_fail "$1: $(cat "$E2E_ARTIFACTS/stderr.txt")"
}

# Foreign pixels above the logo, summed over three screenshots.
coverage() {
    local total=0 i shot
    for i in 1 2 3; do
        shot=$(e2e_shot "coverage-$1-$i")
        total=$((total + $(foreign_pixels "$shot" "$above_logo")))
        sleep 0.2
    done
    echo "$total"
}

# Runs the saver with the options given, and sets measured to what the measure (the first argument) gives,
# its screenshots named after the second.
measure() {
    local how=$1 name=$2
    shift 2
    start "$@"
    measured=$($how "$name")
    stop "$*"
}

# No clover and never the figure: the desktop and the logo only, standing still for longer than the
# figure's usual period.
start --clovers 0 --figure-seconds 0
first=$(e2e_shot still-first)
[ "$(foreign_pixels "$first" "$above_logo")" = 0 ] || e2e_fail "--clovers 0: something is drawn over the desktop"
for i in $(seq 14); do
    sleep 0.5
    shot=$(e2e_shot still)
    [ "$(e2e_changed_pixels "$first" "$shot")" = 0 ] ||
        e2e_fail "--clovers 0 --figure-seconds 0: the screen changed after $((i * 5 / 10))s"
done
stop "--clovers 0 --figure-seconds 0"

# A figure every 2 seconds, and nothing else moving: it shows within a few seconds.
start --clovers 0 --figure-seconds 2
first=$(e2e_shot figure-first)
appeared=
for i in $(seq 20); do
    sleep 0.3
    shot=$(e2e_shot figure)
    [ "$(e2e_changed_pixels "$first" "$shot")" -gt 0 ] && { appeared=yes; break; }
done
[ -n "$appeared" ] || e2e_fail "--figure-seconds 2: no figure in 6 seconds"
stop "--clovers 0 --figure-seconds 2"

# Many clovers cover more of the desktop than a few.
measure coverage few --clovers 4 --figure-seconds 0
few=$measured
measure coverage many --clovers 64 --figure-seconds 0
many=$measured
e2e_log "pixels covered: $few with 4 clovers, $many with 64"
[ "$few" -gt 0 ] || e2e_fail "--clovers 4: no clover"
[ "$many" -gt $((few * 2)) ] || e2e_fail "--clovers 64 covers $many pixels, 4 cover $few"

# Two monitors side by side: Xephyr with Xinerama, nested in a larger Xvfb.
command -v Xephyr >/dev/null || e2e_skip "Xephyr (xserver-xephyr) is not installed"
e2e_start_server Xvfb -nolisten tcp -noreset -screen 0 1700x700x24 || e2e_fail "no X server"
e2e_start_server Xephyr -nolisten tcp -noreset +xinerama -screen 800x600+0+0 -screen 800x600+800+0 ||
    e2e_fail "no Xephyr"
xsetroot -solid "$E2E_BACKGROUND"

# main: the scene on the first monitor, the second one plain black.
"$QUILLOW" --root --monitors main 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
e2e_wait_logo main 10 800 600 0 0 >/dev/null || exit 1
for i in 1 2 3; do
    shot=$(e2e_shot main-$i)
    [ "$(convert "$shot" -crop 800x600+800+0 +repage -colorspace gray -format '%[fx:maxima]' info:)" = 0 ] ||
        e2e_fail "--monitors main: the second monitor is not black ($shot)"
    sleep 0.5
done
stop "--monitors main"

# span: one scene over both, its logo in the corner of the whole, none in the first monitor's corner.
xsetroot -solid "$E2E_BACKGROUND"
"$QUILLOW" --root --monitors span 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
shot=$(e2e_wait_logo span 10 1600 600 0 0) || exit 1
e2e_logo_in_corner "$shot" 800 600 0 0 && e2e_fail "--monitors span: a logo in the first monitor's corner"
stop "--monitors span"
e2e_pass
