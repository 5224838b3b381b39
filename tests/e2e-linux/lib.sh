# Shared by the end-to-end tests of the Linux program: a private X server, the program, screenshots and
# pixel checks. Source it from bash:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start_xvfb 800x600x24
#   "$QUILLOW" -window & ...
#   e2e_pass                        # or e2e_fail "why", or e2e_skip "why"; everything is cleaned up on exit
#
# Environment: QUILLOW (the program), E2E_BUILD_DIR (screenshots go below it).

E2E_NAME=$(basename "$0" .sh)
# These tests are about X: in a Wayland session the program would run on the compositor instead.
unset WAYLAND_DISPLAY
: "${QUILLOW:?set QUILLOW to the program}"
: "${E2E_BUILD_DIR:?set E2E_BUILD_DIR to the build directory}"
E2E_ARTIFACTS="$E2E_BUILD_DIR/e2e-artifacts/$E2E_NAME"
E2E_PIDS=()
E2E_BACKGROUND='#3a6ea5'
mkdir -p "$E2E_ARTIFACTS"

e2e_log() { echo "[$E2E_NAME] $*" >&2; }
e2e_fail() {
    e2e_log "FAIL: $*"
    e2e_shot failure >/dev/null 2>&1
    exit 1
}
e2e_pass() {
    e2e_log "PASS"
    exit 0
}
# ctest counts exit code 77 as skipped.
e2e_skip() {
    e2e_log "SKIP: $*"
    exit 77
}

e2e_cleanup() {
    local i
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[$i]}" 2>/dev/null
    done
    wait 2>/dev/null
}
trap e2e_cleanup EXIT

# Starts an X server (Xvfb, or another server given as the arguments) on a display it picks itself and
# waits until it accepts clients; DISPLAY names it. The server is stopped on exit.
e2e_start_server() {
    local named="$E2E_ARTIFACTS/display.$$" pid
    rm -f "$named"
    # The server names its display on a file descriptor once it is ready: no other server started at the
    # same moment can be taken for this one.
    "$@" -displayfd 5 5>"$named" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        if [ -s "$named" ]; then
            E2E_PIDS+=("$pid")
            export DISPLAY=":$(head -1 "$named")"
            rm -f "$named"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    return 1
}

e2e_start_xvfb() {
    e2e_start_server Xvfb -nolisten tcp -noreset -screen 0 "$1" "${@:2}" || e2e_fail "no X server"
    xsetroot -solid "$E2E_BACKGROUND"
}

# Someone else's window to draw on: xlogo at the geometry given (WxH+X+Y). Sets E2E_XLOGO to its top-level
# window and E2E_XLOGO_CHILD to the child window it draws the logo in, which follows the top-level one's size.
e2e_start_xlogo() {
    command -v xlogo >/dev/null || e2e_skip "xlogo (x11-apps) is not installed"
    xlogo -geometry "$1" &
    E2E_PIDS+=($!)
    E2E_XLOGO=$(timeout 10 xdotool search --sync --onlyvisible --class xlogo | head -1)
    [ -n "$E2E_XLOGO" ] || e2e_fail "xlogo showed no window"
    sleep 0.3
    E2E_XLOGO_CHILD=$(xwininfo -children -id "$E2E_XLOGO" | awk '/^ +0x/ { print $1; exit }')
    [ -n "$E2E_XLOGO_CHILD" ] || e2e_fail "xlogo has no child window"
}

# A screenshot of the whole screen as build/e2e-artifacts/<test>/<name>.png; prints its path.
e2e_shot() {
    local file="$E2E_ARTIFACTS/$1.png"
    import -window root "$file" && echo "$file"
}

# The share of pixels in a part of an image (WxH+X+Y) that are not the desktop's background colour, in
# percent (0 to 100).
e2e_foreign_percent() {
    convert "$1" -crop "$2" +repage -fill black -opaque "$E2E_BACKGROUND" -fill white +opaque black \
        -colorspace gray -format '%[fx:round(100*mean)]' info:
}

# Pixels that differ between two images.
e2e_changed_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Waits until the process (a child of this shell) has ended, at most the seconds given, and sets
# E2E_EXIT_CODE to its exit code, or to 'running' when it has not ended.
e2e_wait_exit() {
    local pid=$1 seconds=$2 i
    E2E_EXIT_CODE=running
    for ((i = 0; i < seconds * 20; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            E2E_EXIT_CODE=$?
            return
        fi
        sleep 0.05
    done
}

# The logo stands in the bottom-right corner of an area WxH+X+Y of a screenshot: every pixel of the logo
# sheet but its key colour is there. (Only a figure popping up over it can hide it for a moment.)
e2e_logo_in_corner() {
    local shot=$1 w=$2 h=$3 x=$4 y=$5 logo size lw lh crop
    # The sheets beside the program in a build, or in share/quillow of an install.
    logo="$(dirname "$QUILLOW")/share/quillow/logo.bmp"
    [ -f "$logo" ] || logo="$(dirname "$QUILLOW")/../../share/quillow/logo.bmp"
    size=$(identify -format '%w %h' "$logo")
    lw=${size% *}
    lh=${size#* }
    crop="$E2E_ARTIFACTS/corner.png"
    convert "$shot" -crop "${lw}x${lh}+$((x + w - lw))+$((y + h - lh))" +repage "$crop"
    convert "$crop" \( "$logo" -transparent '#00ff00' \) -composite "$crop.logo.png"
    [ "$(e2e_changed_pixels "$crop" "$crop.logo.png")" = 0 ]
}

# Takes screenshots for up to the seconds given until the logo stands in the corner of the area; prints
# the screenshot's path, or fails the test.
e2e_wait_logo() {
    local name=$1 seconds=$2 shot i
    for ((i = 0; i < seconds * 4; i++)); do
        shot=$(e2e_shot "$name")
        e2e_logo_in_corner "$shot" "${@:3}" && { echo "$shot"; return 0; }
        sleep 0.2
    done
    e2e_fail "no logo in the corner of ${*:3} after ${seconds}s"
}

# Writes a program at $1 that runs the program $2 with its arguments and notes how it ended: its exit code
# as a line of the file $3, its standard error in $3.stderr. A termination signal is passed on to it, so that
# whoever ends the wrapper ends the program and hears of its end.
e2e_write_exit_noting_wrapper() {
    cat >"$1" <<WRAPPER
#!/bin/bash
"$2" "\$@" 2>>"$3.stderr" &
child=\$!
trap 'kill -TERM \$child 2>/dev/null' TERM INT HUP
wait \$child
status=\$?
# A signal to the wrapper ends the wait early: wait again until the program itself has ended.
while kill -0 \$child 2>/dev/null; do
    wait \$child
    status=\$?
done
echo \$status >>"$3"
WRAPPER
    chmod 755 "$1"
}
