#!/usr/bin/env bash
# Desks wider than 16384 pixels, one X screen each: five 4K monitors side by side (19200x2160) and the
# widest screen an X server takes (32767x2160). quillow -root shows its scene over the desktop across the
# whole screen: the logo in the far right corner, clovers over the desktop on the far right part too (64 of
# them, so that some always lie there), the desktop's colour everywhere else, never a black screen; SIGTERM
# ends it with exit code 0.
. "$(dirname "$0")/lib.sh"
# The clovers' places are random, and now and then none lies in a part looked at: a fixed seed draws the
# same scene every run, with clovers in both parts.
export QUILLOW_SEED=1

# A part of the screen (WxH+X+Y) as build/e2e-artifacts/<test>/<name>.png; prints its path. ImageMagick
# takes no picture wider than 16384 pixels: the screen is dumped with xwd and the part cut out of it.
shot_part() {
    local file="$E2E_ARTIFACTS/$1.png"
    xwd -root -silent | python3 "$(dirname "$0")/xwd_crop.py" "$2" "$file.ppm" &&
        convert "$file.ppm" "$file" && rm -f "$file.ppm" && echo "$file"
}

# How many pixels of an image are not the desktop's background colour.
foreign_pixels() {
    convert "$1" -fill black -opaque "$E2E_BACKGROUND" -fill white +opaque black -colorspace gray \
        -format '%[fx:round(mean*w*h)]' info:
}

for size in 19200x2160 32767x2160; do
    w=${size%x*}
    h=${size#*x}
    e2e_start_xvfb "${size}x24"
    "$QUILLOW" -root -clovers 64 2>"$E2E_ARTIFACTS/stderr-$size.txt" &
    pid=$!
    E2E_PIDS+=("$pid")
    # The logo sheet is at most 400 pixels a side: the corner's part of the screen holds it.
    found=
    for _ in $(seq 120); do
        kill -0 "$pid" 2>/dev/null || e2e_fail "$size: the saver ended: $(cat "$E2E_ARTIFACTS/stderr-$size.txt")"
        corner=$(shot_part "corner-$size" "400x400+$((w - 400))+$((h - 400))")
        if e2e_logo_in_corner "$corner" 400 400 0 0; then
            found=1
            break
        fi
        sleep 0.25
    done
    [ -n "$found" ] || e2e_fail "$size: no logo in the far right corner"
    # The far right monitor's width, above the logo: clovers over the desktop.
    # (A clover's ink is some 30 x 37 pixels.)
    right=$(shot_part "right-$size" "3840x1700+$((w - 3840))+0")
    foreign=$(foreign_pixels "$right")
    e2e_log "$size: $foreign pixels of the far right part are not the desktop's colour"
    [ "$foreign" -gt 500 ] || e2e_fail "$size: no clover on the far right part"
    [ "$foreign" -lt $((3840 * 1700 / 2)) ] || e2e_fail "$size: the far right part does not show the desktop"
    left=$(shot_part "left-$size" "3840x2160+0+0")
    foreign=$(foreign_pixels "$left")
    [ "$foreign" -gt 500 ] && [ "$foreign" -lt $((3840 * 2160 / 2)) ] ||
        e2e_fail "$size: the left part shows no scene ($foreign pixels not the desktop's)"
    kill -TERM "$pid"
    e2e_wait_exit "$pid" 10
    [ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "$size: SIGTERM did not end it with exit code 0 ($E2E_EXIT_CODE)"
    e2e_cleanup
    E2E_PIDS=()
done
e2e_pass
