# Sourced by the scripts that run the saver in a virtual X display (scripts/run.sh, bench/measure-*.sh).
#   start_virtual_display 1280x800 [--no-wine]
# starts Xvfb of that size on a free display, exports DISPLAY, boots the wine prefix ($WINEPREFIX) in a
# session of its own so that no window of the boot covers the saver (not with --no-wine, for the Linux
# program), and stops wine and Xvfb on exit.
start_virtual_display() {
    local size=$1 n=47
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    VIRTUAL_XVFB_PID=$!
    trap 'wineserver -k 2>/dev/null || true; kill "$VIRTUAL_XVFB_PID" 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    if [ "${2:-}" = --no-wine ]; then
        trap 'kill "$VIRTUAL_XVFB_PID" 2>/dev/null || true' EXIT
        return
    fi
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
}
