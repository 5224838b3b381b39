#!/usr/bin/env bash
# Measures a live run of the saver under wine beside a yardstick, in one virtual display.
#
# The yardstick is bench/reference.cpp (target quillow_reference): a bare full-screen window that repaints
# the whole screen from a memory surface 20 times a second with a blocking wait. The reference runs first,
# then the saver, in the same display and wine prefix. For each the script reports:
#   - processor use of the program, of the X server and of the prefix's wineserver (percent of one core),
#   - frame interval, mean and 99th percentile, from the program's frame trace,
#   - time from starting the process to its first frame,
#   - BitBlt calls per frame, counted by the program itself (4th column of the trace),
#   - resident memory of the process at the end of its measured stretch (MB),
# and the ratio saver / reference of each.
# Targets: saver CPU at most 0.5 of the reference's and under 1 % of a core; X server CPU no higher than
# the reference's; frame interval mean 50 +/- 1 ms, p99 under 60 ms. The last lines say which of them the run
# met (CPU per head with two heads no higher than with one takes a run of each).
#
# Usage: bench/measure-saver.sh [--two-heads] [seconds=30]
#   --two-heads  two 1920x1080 heads side by side (Xephyr with two Xinerama heads, nested in an Xvfb);
#                the CPU figures are also given per head.
# Builds the Windows preset first, or uses the build folder named by QUILLOW_BUILD_DIR. QUILLOW_BENCH_SIZE
# sets the size of a head (default 1920x1080). QUILLOW_BENCH_BASELINE may name another build of the saver
# (a quillow.scr with its asset folder beside it): it runs third, and the saver is compared with it too.
set -euo pipefail
cd "$(dirname "$0")/.."

heads=1
if [ "${1:-}" = "--two-heads" ]; then
    heads=2
    shift
fi
seconds=${1:-30}
size=${QUILLOW_BENCH_SIZE:-1920x1080}
width=${size%x*}
height=${size#*x}

build=${QUILLOW_BUILD_DIR:-$PWD/build/windows}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset windows >/dev/null
fi
cmake --build "$build" --target quillow quillow_reference >/dev/null
saver="$build/saver/quillow.scr"
reference="$build/bench/quillow_reference.exe"
work="$PWD/build/bench"
mkdir -p "$work"

export WINEPREFIX="$build/wineprefix-bench"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

# ---- The display --------------------------------------------------------------------------------------

free_display() {
    local n=$1
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo "$n"
}

wait_for_display() {
    for _ in $(seq 100); do DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "display $1 did not start" >&2
    exit 1
}

x_pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

host=$(free_display 47)
Xvfb ":$host" -screen 0 "$((width * heads))x${height}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
x_pids+=($!)
wait_for_display ":$host"
if [ "$heads" -eq 1 ]; then
    export DISPLAY=":$host"
else
    # Plain Xvfb cannot show wine two monitors; Xephyr with Xinerama heads can, once wine is told to
    # read the heads from Xinerama instead of RandR.
    nested=$(free_display $((host + 1)))
    DISPLAY=":$host" Xephyr ":$nested" +xinerama -screen "${size}+0+0" -screen "${size}+${width}+0" \
        -nolisten tcp -ac -noreset >/dev/null 2>&1 &
    x_pids+=($!)
    wait_for_display ":$nested"
    export DISPLAY=":$nested"
fi
# Boot the prefix in a session of its own: no window of the boot may cover what is measured.
wineboot -i >/dev/null 2>&1 || true
if [ "$heads" -eq 2 ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
fi
wineserver -w
wineserver -p # one persistent server, so that its start is not counted as a program's

# The wineserver of this prefix, not whichever one started last on the machine: it works in a folder named
# server-<device>-<inode> after the prefix folder (under /tmp/.wine-<uid> or wine's own temporary folder).
prefix_wineserver() {
    local name pid
    name=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
    for pid in $(pgrep '^wineserver' || true); do
        if [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" = "$name" ]; then
            echo "$pid"
            return
        fi
    done
}
for _ in $(seq 50); do server=$(prefix_wineserver); [ -n "$server" ] && break; sleep 0.1; done
if [ -z "$server" ]; then
    echo "no wineserver found for $WINEPREFIX" >&2
    exit 1
fi

screen_width=$((width * heads))
convert -size "${screen_width}x${height}" gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
DISPLAY=":$host" display -window root "$work/desktop.png" 2>/dev/null || true
[ "$heads" -eq 2 ] && display -window root "$work/desktop.png" 2>/dev/null || true

# ---- One measured run -----------------------------------------------------------------------------------

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_of() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
x_cpu() {
    local sum=0 pid
    for pid in "${x_pids[@]}"; do sum=$((sum + $(cpu_of "$pid"))); done
    echo "$sum"
}

# run NAME PROGRAM ARGS...: writes NAME.txt (frame trace) and NAME.cpu (figures) in $work.
run() {
    local name=$1 trace="$work/$1.txt"
    shift
    rm -f "$trace"
    local start_us=$(($(date +%s%N) / 1000))
    QUILLOW_FRAME_TRACE="$(winepath -w "$trace" 2>/dev/null || echo "$trace")" wine "$@" &
    local pid=$!
    for _ in $(seq 400); do [ -s "$trace" ] && break; sleep 0.05; done
    sleep 2 # let start-up settle before measuring
    local c0 x0 s0 t0 c1 x1 s1 t1
    c0=$(cpu_of "$pid"); x0=$(x_cpu); s0=$(cpu_of "$server"); t0=$(date +%s%N)
    sleep "$seconds"
    c1=$(cpu_of "$pid"); x1=$(x_cpu); s1=$(cpu_of "$server"); t1=$(date +%s%N)
    local rss
    rss=$(rss_of "$pid")
    xdotool key space
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$start_us $c0 $c1 $x0 $x1 $s0 $s1 $t0 $t1 $rss" >"$work/$name.cpu"
}

# A short first run: the first program of a wine session also starts the session's desktop.
wine "$reference" 1 || true
run reference "$reference" 0
run saver "$saver" /s
baseline=${QUILLOW_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
    run baseline "$baseline" /s
fi

python3 - "$work" "$ticks" "$heads" "$size" "$seconds" "$baseline" <<'PY'
import sys

work, hz, heads, size, seconds, baseline = sys.argv[1:7]
hz, heads = int(hz), int(heads)


def figures(name):
    start_us, c0, c1, x0, x1, s0, s1, t0, t1, rss = map(int, open(f"{work}/{name}.cpu").read().split())
    wall = (t1 - t0) / 1e9
    pct = lambda a, b: (b - a) / hz / wall * 100
    rows = [list(map(int, l.split())) for l in open(f"{work}/{name}.txt") if l.strip()]
    # Only the frames of the measured stretch (wall-clock microseconds in the second column).
    measured = [r for r in rows if t0 / 1000 <= r[1] <= t1 / 1000]
    gaps = sorted((b[2] - a[2]) / 1000 for a, b in zip(measured, measured[1:]))
    calls = [b[3] - a[3] for a, b in zip(measured, measured[1:])]
    return {
        "process CPU %": pct(c0, c1),
        "X server CPU %": pct(x0, x1),
        "wineserver CPU %": pct(s0, s1),
        "frame interval mean ms": sum(gaps) / len(gaps),
        "frame interval p99 ms": gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))],
        "start to first frame ms": (rows[0][1] - start_us) / 1000,
        "BitBlt calls per frame": sum(calls) / len(calls),
        "frames measured": len(measured),
        "resident memory MB": rss / 1024,
    }


ref, sav = figures("reference"), figures("saver")
base = figures("baseline") if baseline else None
ratio = lambda a, b: a / b if b else float("nan")
print(f"{heads} head(s) of {size}, {seconds} s each" + (f"; baseline {baseline}" if base else ""))
header = f"{'':26} {'reference':>10} {'saver':>10} {'saver/ref':>10}"
if base:
    header += f" {'baseline':>10} {'saver/base':>10}"
print(header)
for key in ref:
    line = f"{key:26} {ref[key]:10.2f} {sav[key]:10.2f} {ratio(sav[key], ref[key]):10.2f}"
    if base:
        line += f" {base[key]:10.2f} {ratio(sav[key], base[key]):10.2f}"
    print(line)
if heads > 1:
    for key in ("process CPU %", "X server CPU %"):
        line = f"{key + ' per head':26} {ref[key] / heads:10.2f} {sav[key] / heads:10.2f}"
        if base:
            line += f" {'':10} {base[key] / heads:10.2f}"
        print(line)

# The targets this run can judge (CPU per head with two heads against one head takes two runs).
per_head = sav["process CPU %"] / heads
targets = [
    (f"saver CPU per head under 1 % ({per_head:.2f})", per_head < 1),
    (f"saver CPU at most 0.5 of the reference's ({ratio(sav['process CPU %'], ref['process CPU %']):.2f})",
     sav["process CPU %"] <= 0.5 * ref["process CPU %"]),
    (f"X server CPU no higher than the reference's ({ratio(sav['X server CPU %'], ref['X server CPU %']):.2f})",
     sav["X server CPU %"] <= ref["X server CPU %"]),
    (f"frame interval mean 50 +/- 1 ms ({sav['frame interval mean ms']:.2f})",
     abs(sav["frame interval mean ms"] - 50) <= 1),
    (f"frame interval p99 under 60 ms ({sav['frame interval p99 ms']:.2f})", sav["frame interval p99 ms"] < 60),
]
print("targets:")
for text, met in targets:
    print(f"  {'met    ' if met else 'NOT met'} {text}")
PY
