# Shared by the end-to-end tests of the Linux program on Wayland: a headless sway of the test's own, the
# program on it, screenshots (grim), keys (wtype), the pointer (quillow-virtual-pointer) and pixel checks.
# Source it from bash:
#
#   . "$(dirname "$0")/lib.sh"
#   way_start_sway 'output HEADLESS-1 resolution 800x600 position 0 0 bg #3a6ea5 solid_color'
#   way_start_quillow --clovers 8 ...
#   e2e_pass                        # or e2e_fail "why", or e2e_skip "why"; everything is cleaned up on exit
#
# sway refuses to run as root, so as root the compositor and every client of it run as an unprivileged user
# (nobody), with a runtime folder of their own; the program and its sheets are copied where that user can
# read them. Environment: QUILLOW (the program), QUILLOW_POINTER (the pointer helper), E2E_BUILD_DIR.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e-linux/lib.sh"
: "${QUILLOW_POINTER:?set QUILLOW_POINTER to the virtual pointer helper}"
for tool in sway swaymsg grim wtype; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

WAY_DIR=$(mktemp -d /tmp/quillow-wayland.XXXXXX)
chmod 755 "$WAY_DIR"
mkdir -p "$WAY_DIR/runtime" "$WAY_DIR/home" "$WAY_DIR/shots" "$WAY_DIR/program"
chmod 777 "$WAY_DIR/shots"
WAY_USER_ID=$(id -u)
if [ "$WAY_USER_ID" -eq 0 ]; then
    WAY_USER_ID=65534
    chown "$WAY_USER_ID:$WAY_USER_ID" "$WAY_DIR/runtime" "$WAY_DIR/home"
fi
chmod 700 "$WAY_DIR/runtime"
# The program as installed beside its sheets, and the helper, where the user can read them.
cp "$QUILLOW" "$QUILLOW_POINTER" "$WAY_DIR/program/"
cp -r "$(dirname "$QUILLOW")/share" "$WAY_DIR/program/"
chmod -R a+rX "$WAY_DIR/program"
WAY_QUILLOW="$WAY_DIR/program/$(basename "$QUILLOW")"
WAY_SWAY_PID=
WAY_QUILLOW_PID=
trap 'e2e_cleanup; rm -rf "$WAY_DIR"' EXIT

# Runs a command as the compositor's user, with the compositor's environment (once it runs) and nothing
# else of the test's. way_exec does the same in place of the shell that calls it, so that a command started
# in the background with it has the process number $! gives.
way_exec() {
    local env=(env -i PATH=/usr/bin:/bin HOME="$WAY_DIR/home" XDG_RUNTIME_DIR="$WAY_DIR/runtime")
    [ -n "${WAY_DISPLAY:-}" ] && env+=(WAYLAND_DISPLAY="$WAY_DISPLAY")
    [ -n "${WAY_SWAYSOCK:-}" ] && env+=(SWAYSOCK="$WAY_SWAYSOCK")
    if [ "$(id -u)" -eq 0 ]; then
        exec setpriv --reuid="$WAY_USER_ID" --regid="$WAY_USER_ID" --clear-groups "${env[@]}" "$@"
    else
        exec "${env[@]}" "$@"
    fi
}
way_as() {
    (way_exec "$@")
}

# Starts headless sway with one output and the configuration lines given (the first output is HEADLESS-1),
# and waits until it takes clients. WAY_DISPLAY and WAY_SWAYSOCK name its sockets.
way_start_sway() {
    printf '%s\n' "$@" >"$WAY_DIR/sway.cfg"
    chmod 644 "$WAY_DIR/sway.cfg"
    way_exec WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        ${WAY_SWAY_ENV:-} sway ${WAY_SWAY_DEBUG:-} -c "$WAY_DIR/sway.cfg" >"$E2E_ARTIFACTS/sway.log" 2>&1 &
    WAY_SWAY_PID=$!
    E2E_PIDS+=("$WAY_SWAY_PID")
    local i
    for ((i = 0; i < 200; i++)); do
        WAY_SWAYSOCK=$(ls "$WAY_DIR"/runtime/sway-ipc.*.sock 2>/dev/null | head -1)
        WAY_DISPLAY=$(cd "$WAY_DIR/runtime" && ls wayland-? 2>/dev/null | head -1)
        if [ -n "$WAY_SWAYSOCK" ] && [ -n "$WAY_DISPLAY" ] && way_msg -t get_outputs >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$WAY_SWAY_PID" 2>/dev/null || break
        sleep 0.05
    done
    e2e_fail "sway did not start: $(tail -3 "$E2E_ARTIFACTS/sway.log")"
}

way_msg() {
    way_as swaymsg "$@"
}

# Starts the program with the options given; WAY_QUILLOW_PID is its process, its standard error goes to
# stderr.txt. Extra environment may come first as NAME=VALUE.
way_start_quillow() {
    local envs=()
    while [[ "${1:-}" == *=* ]]; do
        envs+=("$1")
        shift
    done
    way_exec "${envs[@]}" "$WAY_QUILLOW" "$@" 2>"$E2E_ARTIFACTS/stderr.txt" &
    WAY_QUILLOW_PID=$!
    E2E_PIDS+=("$WAY_QUILLOW_PID")
}

# A screenshot of one output (or of the whole layout without one) as <artifacts>/<name>.png; prints its
# path. Overrides the X11 one of e2e-linux/lib.sh.
e2e_shot() {
    local name=$1 output=${2:-} file="$E2E_ARTIFACTS/$1.png"
    if [ -n "$output" ]; then
        way_as grim -o "$output" "$WAY_DIR/shots/$name.png" || return 1
    else
        way_as grim "$WAY_DIR/shots/$name.png" || return 1
    fi
    cp "$WAY_DIR/shots/$name.png" "$file" && echo "$file"
}

# Moves and clicks with the virtual pointer (see VirtualPointer.cpp for the steps).
way_pointer() {
    way_as "$WAY_DIR/program/$(basename "$QUILLOW_POINTER")" "$@"
}

# A key to the focused client. wtype brings a keyboard of its own: clients take it when the seat tells
# them of it, so the key waits until they have.
way_key() {
    way_as wtype -s 400 -k "${1:-space}"
}

# The logo of the sheets of a scale (100, 150 or 200) stands in the bottom-right corner of the picture.
way_logo_in_corner() {
    local shot=$1 scale=$2 logo lw lh size w h crop
    logo="$WAY_DIR/program/share/quillow/logo.bmp"
    [ "$scale" != 100 ] && logo="$WAY_DIR/program/share/quillow/$scale/logo.bmp"
    size=$(identify -format '%w %h' "$logo")
    lw=${size% *}
    lh=${size#* }
    size=$(identify -format '%w %h' "$shot")
    w=${size% *}
    h=${size#* }
    crop="$E2E_ARTIFACTS/corner.png"
    convert "$shot" -crop "${lw}x${lh}+$((w - lw))+$((h - lh))" +repage "$crop"
    convert "$crop" \( "$logo" -transparent '#00ff00' \) -composite "$crop.logo.png"
    [ "$(e2e_changed_pixels "$crop" "$crop.logo.png")" = 0 ]
}

# Takes screenshots of the output for up to the seconds given until its logo (of the scale given) stands
# in its corner; prints the screenshot's path, or fails the test.
way_wait_logo() {
    local name=$1 seconds=$2 output=$3 scale=$4 shot i
    for ((i = 0; i < seconds * 4; i++)); do
        shot=$(e2e_shot "$name" "$output") && way_logo_in_corner "$shot" "$scale" && {
            echo "$shot"
            return 0
        }
        sleep 0.25
    done
    e2e_fail "no logo in the corner of $output after ${seconds}s"
}

# The share of pixels of the picture (or of a part of it, WxH+X+Y) that are not the colour given, in
# percent.
way_foreign_percent() {
    local shot=$1 colour=$2 crop=${3:-}
    if [ -n "$crop" ]; then
        convert "$shot" -crop "$crop" +repage -fill black -opaque "$colour" -fill white +opaque black \
            -colorspace gray -format '%[fx:round(100*mean)]' info:
    else
        convert "$shot" -fill black -opaque "$colour" -fill white +opaque black -colorspace gray \
            -format '%[fx:round(100*mean)]' info:
    fi
}
