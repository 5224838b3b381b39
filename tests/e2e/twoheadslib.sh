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

# A nested X server with the two heads on the first free display from :141, in the private display. Its
# messages go to the test's artifacts.
twoheads_start_xephyr() {
    local a=$1 b=$2 n pid tries=0
    for n in $(seq 141 190); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        [ $((tries += 1)) -gt 5 ] && return 1 # not a matter of display numbers
        Xephyr ":$n" +xinerama -screen "$a+0+0" -screen "$b+${a%x*}+0" -nolisten tcp -ac -noreset \
            >>"$E2E_ARTIFACTS/xephyr.log" 2>&1 9>&- &
        pid=$!
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
                TWOHEADS_XEPHYR_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        # A server that did not come up may leave its lock behind: the display would stay taken.
        [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] && rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    done
    return 1
}

twoheads_start() {
    local a=$1 b=$2 aw ah bw bh
    aw=${a%x*} ah=${a#*x} bw=${b%x*} bh=${b#*x}
    TWOHEADS_W=$((aw + bw))
    TWOHEADS_H=$((ah > bh ? ah : bh))
    HEAD_A="${a}+0+0"
    HEAD_B="${b}+${aw}+0"
    e2e_start 1600x900x24
    trap 'e2e_cleanup; [ -n "$TWOHEADS_XEPHYR_PID" ] && kill "$TWOHEADS_XEPHYR_PID" 2>/dev/null' EXIT
    # The host's window manager would only manage Xephyr's window; the nested display gets its own.
    kill "$E2E_TWM_PID" 2>/dev/null
    twoheads_start_xephyr "$a" "$b" || e2e_fail "no nested X server with two heads could be started"
    twm -f "$E2E_LIB_DIR/twmrc" >/dev/null 2>&1 9>&- &
    E2E_TWM_PID=$!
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
