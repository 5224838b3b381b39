#!/usr/bin/env bash
# Builds the Windows saver and runs it under wine, or with --native the Linux program (quillow -window).
#  - With a working X display ($DISPLAY): the saver starts full screen on it; a key press, a click or
#    a few mouse movements end it, as on Windows.
#  - Without one: it runs in a virtual display over a sample desktop for a few seconds, saving
#    screenshots and an animated GIF to build/run/ (build/run-native/ with --native), then ends it with a
#    key press.
# Usage: scripts/run.sh [--native] [seconds]    (seconds: how long to record without a display; default 6)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
native=false
if [ "${1:-}" = --native ]; then
    native=true
    shift
fi
seconds=${1:-6}

if $native; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target quillow
    program="$PWD/build/linux/linux/quillow"
    out="$PWD/build/run-native"
    start_saver() { "$program" -window; }
else
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target quillow
    saver="$PWD/build/windows/saver/quillow.scr"
    out="$PWD/build/run"
    export WINEPREFIX="$PWD/build/windows/wineprefix-run"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    start_saver() { wine "$saver" /s; }
fi
mkdir -p "$out"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "Starting the saver on display $DISPLAY (press a key to end it)."
    start_saver
    exit 0
fi

. scripts/virtual-display.sh
if $native; then
    start_virtual_display 1280x800 --no-wine
else
    start_virtual_display 1280x800
fi

convert -size 1280x800 gradient:'#2f5f8f-#9fc4e8' \
    -fill '#f4f4f4' -stroke '#5a6a7a' -draw 'rectangle 140,110 700,470' \
    -fill '#dfe7ef' -draw 'rectangle 140,110 700,136' \
    -fill '#ffffff' -draw 'rectangle 780,260 1160,620' \
    -fill '#2b2b2b' -stroke none -pointsize 22 -draw "text 160,180 'Sample desktop'" \
    "$out/desktop.png"
display -window root "$out/desktop.png" 2>/dev/null || true

start_saver &
pid=$!
sleep 1
# Raw window dumps are quick enough to catch most frames; they become the animation afterwards.
frames="$out/frames"
rm -rf "$frames"; mkdir -p "$frames"
end=$(( $(date +%s) + seconds ))
n=0
while [ "$(date +%s)" -lt "$end" ]; do
    xwd -root -silent >"$frames/$(printf %04d $n).xwd"
    n=$((n + 1))
    sleep 0.05
done
# A few stills from the recording, and one of the screen as it is now.
rm -f "$out"/screenshot-*.png
for i in 1 2; do
    dump=$(ls "$frames"/*.xwd | sed -n "$(( (n * i / 3) + 1 ))p")
    [ -n "$dump" ] && convert "$dump" "$out/screenshot-$i.png"
done
import -window root "$out/screenshot-3.png"
cp "$out/screenshot-3.png" "$out/screenshot.png"
if $native; then
    # Without a window manager nothing has the keyboard focus: the key goes to the saver's window. The
    # window is gone before the key is released, which xdotool reports as an error.
    xdotool key --window "$(xdotool search --name '^Quillow Screen Saver$' | head -1)" space 2>/dev/null || true
else
    xdotool key space
fi
convert -delay 8 -loop 0 "$frames"/*.xwd -resize 50% -layers Optimize "$out/saver.gif"
rm -rf "$frames"
wait "$pid" && rc=0 || rc=$?
echo "The saver ran for ${seconds}s in a virtual display and ended with exit code $rc."
echo "Screenshots: $out/screenshot-1.png .. screenshot-3.png   Animation: $out/saver.gif"
echo "Sample desktop it ran over: $out/desktop.png"
