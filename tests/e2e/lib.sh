# Shared by the end-to-end tests: a private X server with a window manager, a wine prefix of our own, and
# helpers to start Windows programs, find their windows, send input and read pixels. Source it from bash:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start                      # or: e2e_start 1024x768x24
#   e2e_wine "$QUILLOW_SCR" /c &   # $! is the Windows process itself
#   ...
#   e2e_pass                       # or e2e_fail "why"; everything is cleaned up on exit
#
# Environment: E2E_BUILD_DIR (the build directory; the wine prefix and the screenshots go below it),
# optional E2E_WINEPREFIX. The tests of one prefix take turns (a lock): the first wine process of a session
# fixes the display for the whole session, so each test ends its session before the next one starts.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=$(basename "$0" .sh)
: "${E2E_BUILD_DIR:?set E2E_BUILD_DIR to the build directory}"
export WINEPREFIX="${E2E_WINEPREFIX:-$E2E_BUILD_DIR/wineprefix-e2e}"
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
E2E_ARTIFACTS="$E2E_BUILD_DIR/e2e-artifacts/$E2E_NAME"
E2E_XVFB_PID=""
E2E_TWM_PID=""

e2e_log() { echo "[$E2E_NAME] $*" >&2; }

e2e_fail() {
    e2e_log "FAIL: $*"
    e2e_screenshot "failure" >/dev/null 2>&1
    exit 1
}

e2e_pass() {
    e2e_log "PASS"
    exit 0
}

e2e_cleanup() {
    # Every wine process of the prefix goes with its server; then the window manager and the X server.
    if [ -n "$E2E_XVFB_PID" ]; then
        wineserver -k 9>&- 2>/dev/null
        wineserver -w 9>&- 2>/dev/null
    fi
    [ -n "$E2E_TWM_PID" ] && kill "$E2E_TWM_PID" 2>/dev/null
    [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
}

# Runs wine without the prefix lock: a wine server started here must not hold it after the test.
e2e_wine() { wine "$@" 9>&-; }

# Starts an X server on the first free display from :90 and waits until it answers.
e2e_start_xvfb() {
    local screen=$1 n pid i
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -nolisten tcp -noreset -screen 0 "$screen" >/dev/null 2>&1 9>&- &
        pid=$!
        for _ in $(seq 100); do
            # A server that lost the display to another one ends at once: then try the next display.
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
                E2E_XVFB_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
    done
    return 1
}

# A fresh prefix boots without a display: booted with one, its first session can leave a black nameless
# window over the whole screen.
e2e_boot_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        e2e_log "booting the wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        env -u DISPLAY wineboot -i >/dev/null 2>&1 9>&-
        env -u DISPLAY wineserver -w 9>&-
    fi
}

# Takes the prefix, boots it if needed, and starts X (1280x800x24 unless given) with twm.
e2e_start() {
    local screen=${1:-1280x800x24}
    rm -rf "$E2E_ARTIFACTS"
    mkdir -p "$WINEPREFIX" "$E2E_ARTIFACTS"
    exec 9>"${WINEPREFIX%/}.e2e.lock"
    flock 9
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    # A session left by someone else would keep its own display.
    wineserver -k 9>&- 2>/dev/null
    wineserver -w 9>&- 2>/dev/null
    e2e_boot_prefix
    e2e_start_xvfb "$screen" || e2e_fail "no X server could be started"
    # twm without its minimal configuration waits for the user to place every window.
    twm -f "$E2E_LIB_DIR/twmrc" >/dev/null 2>&1 9>&- &
    E2E_TWM_PID=$!
    e2e_log "display $DISPLAY, prefix $WINEPREFIX"
}

# The first visible window whose title matches the pattern (an extended regular expression), waiting up
# to the given seconds; empty when none shows.
e2e_find_window() {
    local pattern=$1 seconds=${2:-30}
    timeout "$seconds" xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -1
}

# Waits until the process (a child of this shell) has ended, up to the given seconds, and sets E2E_RC to
# its exit code; 124 if it is still running (then it is left running).
e2e_wait_exit() {
    local pid=$1 seconds=${2:-30} end
    end=$(($(date +%s) + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$end" ]; then
            E2E_RC=124
            return
        fi
        sleep 0.1
    done
    wait "$pid"
    E2E_RC=$?
}

# The colour of one screen pixel, as ImageMagick writes it: srgb(R,G,B).
e2e_pixel() {
    import -window root -crop "1x1+$1+$2" +repage -format '%[pixel:p{0,0}]' info: 2>/dev/null
}

# The colour of one pixel of a screenshot file.
e2e_pixel_of() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null
}

# Polls until the pixel has the colour, up to the given seconds.
e2e_wait_pixel() {
    local x=$1 y=$2 want=$3 seconds=${4:-10} end
    end=$(($(date +%s) + seconds))
    while [ "$(date +%s)" -le "$end" ]; do
        [ "$(e2e_pixel "$x" "$y")" = "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

# Polls until an area of the screen (WxH+X+Y) is the same as the picture file, or differs from it, up to
# the given seconds.
e2e_wait_area() {
    local area=$1 picture=$2 want=$3 seconds=${4:-10} end differing
    end=$(($(date +%s) + seconds))
    while [ "$(date +%s)" -le "$end" ]; do
        differing=$(import -window root -crop "$area" +repage png:- 2>/dev/null |
            compare -metric AE - "$picture" null: 2>&1)
        if ! [[ $differing =~ ^[0-9]+$ ]]; then # no screenshot: no answer
            sleep 0.1
            continue
        fi
        [ "$want" = same ] && [ "$differing" = 0 ] && return 0
        [ "$want" = differs ] && [ "$differing" != 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# Saves the whole screen as a PNG under the test's artifacts folder and prints its path.
e2e_screenshot() {
    local file="$E2E_ARTIFACTS/$1.png"
    import -window root "$file" 2>/dev/null && echo "$file"
}

# Position and size of a window on the screen: sets WX, WY, WW, WH.
e2e_geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

# Clicks the left button at a screen position.
e2e_click() {
    timeout 5 xdotool mousemove --sync "$1" "$2"
    xdotool click 1
}

# Gives the window the keyboard focus, then types the keys.
e2e_key() {
    local window=$1
    shift
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key "$@"
}

# Starts the saver with the arguments ("/c" and the like), then opens the about dialog with About... of the
# settings dialog. Sets E2E_PID, E2E_SETTINGS and E2E_ABOUT (empty when a dialog did not show).
e2e_open_about() {
    e2e_wine "$QUILLOW_SCR" "$@" &
    E2E_PID=$!
    E2E_ABOUT=
    E2E_SETTINGS=$(e2e_find_window '^Quillow Screen Saver Settings$' 30)
    [ -n "$E2E_SETTINGS" ] || return
    sleep 0.3
    e2e_key "$E2E_SETTINGS" alt+a
    E2E_ABOUT=$(e2e_find_window '^Quillow Screen Saver 2\.0$' 30)
}

# Once the about dialog was closed: waits until it is gone and the settings dialog still there, then
# closes that with Escape. Sets E2E_RC to the program's exit code (124: still running; 125: the about
# dialog stayed; 126: the program ended with the about dialog).
e2e_close_settings_after_about() {
    local _
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Quillow Screen Saver 2\.0$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    if xdotool search --onlyvisible --name '^Quillow Screen Saver 2\.0$' >/dev/null 2>&1; then
        E2E_RC=125
        return
    fi
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
        E2E_RC=126
        return
    fi
    e2e_key "$E2E_SETTINGS" Escape
    e2e_wait_exit "$E2E_PID" 20
}

# Starts the preview host (a stand-in for the display settings' preview window). Sets E2E_HOST_PID (the
# shell that runs it: the host is its child), E2E_HOST_HANDLE and E2E_HOST_X, E2E_HOST_Y (the screen
# position of its inner area).
e2e_start_preview_host() {
    local out="$E2E_ARTIFACTS/previewhost-$1.txt" _
    e2e_wine "$PREVIEWHOST" >"$out" &
    E2E_HOST_PID=$!
    for _ in $(seq 300); do
        [ "$(wc -l <"$out")" -ge 2 ] && break
        sleep 0.1
    done
    E2E_HOST_HANDLE=$(sed -n 1p "$out" | tr -d '\r')
    read -r E2E_HOST_X E2E_HOST_Y <<<"$(sed -n 2p "$out" | tr -d '\r')"
    [ -n "$E2E_HOST_HANDLE" ] && [ -n "$E2E_HOST_Y" ] || e2e_fail "the preview host did not report its window"
}
