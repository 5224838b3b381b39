# Two monitors for the saver's end-to-end tests, on top of lib.sh: a nested X server (Xephyr) with two
# Xinerama heads inside the private X server, and wine told to read its monitors from Xinerama instead of
# XRandR. The tests that use it share a wine prefix of their own, so that no other test runs with these
# settings. Source it after lib.sh and saverlib.sh, then:
#
#   twoheads_start 800x600 640x480   # head A (the primary) at 0,0, head B right of it, tops aligned
#   twoheads_set_dpi 96              # the DPI wine gives every monitor
#
# Sets TWOHEADS_W and TWOHEADS_H (the virtual screen), HEAD_A and HEAD_B (their areas as WxH+X+Y).

TWOHEADS_XEPHYR_PID=""

# Starts an X server (the command, then its arguments after the display) on the first free display from
# :141 and waits until it answers. Other tests start servers at the same time: a display counts as ours
# only while its lock names our server. Sets TWOHEADS_DISPLAY and TWOHEADS_PID; messages go to the
# test's artifacts.
twoheads_start_server() {
    local command=$1 n pid tries=0
    shift
    for n in $(seq 141 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        [ $((tries += 1)) -gt 8 ] && return 1 # not a matter of display numbers
        "$command" ":$n" "$@" >>"$E2E_ARTIFACTS/xserver.log" 2>&1 9>&- &
        pid=$!
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
                TWOHEADS_DISPLAY=":$n"
                TWOHEADS_PID=$pid
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        # A server that did not come up may leave its lock behind: the display would stay taken.
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    done
    return 1
}

twoheads_cleanup() {
    e2e_cleanup
    [ -n "$TWOHEADS_XEPHYR_PID" ] && kill "$TWOHEADS_XEPHYR_PID" 2>/dev/null
}

# As e2e_start, with a host X server of the given size (WxH) and a nested Xephyr inside it, started with
# the given arguments.
twoheads_start_nested() {
    local host=$1
    shift
    rm -rf "$E2E_ARTIFACTS"
    mkdir -p "$WINEPREFIX" "$E2E_ARTIFACTS"
    exec 9>"${WINEPREFIX%/}.e2e.lock"
    flock 9
    trap twoheads_cleanup EXIT
    trap 'exit 130' INT TERM
    wineserver -k 9>&- 2>/dev/null
    wineserver -w 9>&- 2>/dev/null
    e2e_boot_prefix
    twoheads_start_server Xvfb -nolisten tcp -noreset -screen 0 "${host}x24" || e2e_fail "no X server could be started"
    E2E_XVFB_PID=$TWOHEADS_PID
    DISPLAY=$TWOHEADS_DISPLAY twoheads_start_server Xephyr "$@" -nolisten tcp -ac -noreset ||
        e2e_fail "no nested X server could be started ($*)"
    TWOHEADS_XEPHYR_PID=$TWOHEADS_PID
    export DISPLAY=$TWOHEADS_DISPLAY
    twm -f "$E2E_LIB_DIR/twmrc" >/dev/null 2>&1 9>&- &
    E2E_TWM_PID=$!
}

# As e2e_start, with a host X server of our own and the nested one with the heads inside it.
twoheads_start() {
    local a=$1 b=$2 aw ah bw bh
    aw=${a%x*} ah=${a#*x} bw=${b%x*} bh=${b#*x}
    TWOHEADS_W=$((aw + bw))
    TWOHEADS_H=$((ah > bh ? ah : bh))
    HEAD_A="${a}+0+0"
    HEAD_B="${b}+${aw}+0"
    twoheads_start_nested "$((TWOHEADS_W + 16))x$((TWOHEADS_H + 16))" +xinerama -screen "$a+0+0" -screen "$b+$aw+0"
    e2e_log "two heads on $DISPLAY: $a and $b"
    e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
}

# Wine reads these settings when its session starts: set the DPI, then end the session that set it.
twoheads_set_dpi() {
    e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -w 9>&-
}

# The bottom-right corner of a head (WxH+X+Y) as a WxH+X+Y area of the given size.
twoheads_corner() {
    local head=$1 size=$2 hw hh hx hy
    IFS='x+' read -r hw hh hx hy <<<"$head"
    echo "${size}+$((hx + hw - ${size%x*}))+$((hy + hh - ${size#*x}))"
}
