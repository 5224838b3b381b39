#!/usr/bin/env bash
# An X server that refuses the saver's pixmaps (BadAlloc: here its address space is capped a little above
# what it uses at the start, so that no picture of the screen's size fits, nor, as it turns out, any other
# once the server has served the desktop picture's reads): quillow -root draws those pictures in memory
# instead, and the screen shows the scene all the same (the logo in its corner, clovers over the desktop,
# the desktop's colour elsewhere), never a black screen; SIGTERM ends it with exit code 0.
. "$(dirname "$0")/lib.sh"
command -v prlimit >/dev/null || e2e_skip "prlimit (util-linux) is not installed"
w=11520
h=2160
e2e_start_xvfb "${w}x${h}x24"
server=${E2E_PIDS[-1]}
used=$(awk '/^VmSize:/ { print $2 * 1024 }' "/proc/$server/status")
[ -n "$used" ] || e2e_skip "the X server's address space cannot be read"
# 48 MB more: a picture of the screen is 95 MB.
prlimit --pid "$server" --as=$((used + 48 * 1024 * 1024)) || e2e_skip "the X server's address space cannot be capped"

"$QUILLOW" -root -clovers 64 2>"$E2E_ARTIFACTS/stderr.txt" &
pid=$!
E2E_PIDS+=("$pid")

# How many pixels of an image are not the desktop's background colour.
foreign_pixels() {
    convert "$1" -fill black -opaque "$E2E_BACKGROUND" -fill white +opaque black -colorspace gray \
        -format '%[fx:round(mean*w*h)]' info:
}

shot=
for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || e2e_fail "the saver ended: $(cat "$E2E_ARTIFACTS/stderr.txt")"
    shot=$(e2e_shot screen)
    e2e_logo_in_corner "$shot" 3840 2160 $((w - 3840)) 0 && break
    shot=
    sleep 0.25
done
[ -n "$shot" ] || e2e_fail "no logo in the corner"
convert "$shot" -crop "3840x1700+$((w - 3840))+0" +repage "$E2E_ARTIFACTS/right.png"
foreign=$(foreign_pixels "$E2E_ARTIFACTS/right.png")
e2e_log "$foreign pixels of the far right part are not the desktop's colour"
[ "$foreign" -gt 500 ] || e2e_fail "no clover on the far right part"
[ "$foreign" -lt $((3840 * 1700 / 2)) ] || e2e_fail "the far right part does not show the desktop"
if command -v xrestop >/dev/null; then
    held=$(timeout 5 xrestop -b -m 1 | awk '/pixmap bytes/ { if ($4 > most) most = $4 } END { print most + 0 }')
    e2e_log "the saver holds $held bytes of pixmaps"
    [ "$held" -lt $((w * h * 4)) ] || e2e_fail "the server took a picture of the screen's size after all"
fi
kill -TERM "$pid"
e2e_wait_exit "$pid" 10
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "SIGTERM did not end it with exit code 0 ($E2E_EXIT_CODE)"
e2e_pass
