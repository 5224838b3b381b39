#!/usr/bin/env bash
# Measures live runs of the saver under wine beside a yardstick and, when QUILLOW_BENCH_BASELINE names one,
# a second build of the saver, in one virtual display and wine prefix.
#
# The yardstick is bench/reference.cpp (target quillow_reference): a bare full-screen window that repaints
# the whole screen from a memory surface 20 times a second with a blocking wait. They take turns: every
# round runs each of them once, and the order moves on by one from round to round, so that all of them meet
# the same machine. Each run is measured over the seconds given, after two seconds to settle:
#   - processor use of the program, of the X server and of the prefix's wineserver (percent of one core),
#   - frame interval, mean and 99th percentile, from the program's frame trace,
#   - time from starting the process to its first frame,
#   - BitBlt calls per frame, counted by the program itself (4th column of the trace),
#   - resident memory of the process at the end of its measured stretch, and the X server's pixmaps for
#     it (XResource, through xrestop: the pixmap bytes of every client but xrestop, less those held before
#     the run) (MB).
# The table gives the median and the range (lowest to highest) of each over the rounds, and the ratios
# saver / reference and saver / baseline of the medians; the last lines say which targets the run met:
# at 1920x1080 saver CPU under 1 % of a core per head and at most 0.5 of the reference's, X server CPU no
# higher than the reference's, resident memory under 40 MB (one head); at 3840x2160 resident memory under
# 100 MB (one head); at every size frame interval mean 50 +/- 1 ms, p99 under 60 ms, start to first frame
# no slower than the baseline's (CPU per head with two heads no higher than with one takes a run of each).
#
# Usage: bench/measure-saver.sh [--two-heads] [--size WxH]... [--rounds N] [seconds=30]
#   --two-heads  two heads side by side (Xephyr with two Xinerama heads, nested in an Xvfb); the CPU
#                figures are also given per head
#   --size WxH   the size of a head (default 1920x1080); given more than once, the rounds run at each size
#                in turn, with a table each (the memory figures are asked for at 1920x1080 and 3840x2160)
#   --rounds N   rounds (default 5)
# Before the first round it checks that the machine is quiet (no wineserver or winedevice.exe of another
# wine prefix, a load average under 1) and says so when it is not; the tables repeat it.
# Environment:
#   QUILLOW_SEED=N            the seed of the saver's random numbers (default 1): every run of a build draws
#                             the same frames, figures included; QUILLOW_SEED= (empty) draws anew
#   QUILLOW_BUILD_DIR=DIR     the build folder (default: the windows preset's, built first)
#   QUILLOW_BENCH_BASELINE=S  another build of the saver (a quillow.scr with its asset folder beside it)
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/lib.sh

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; }
heads=1
sizes=()
rounds=5
seconds=30
while [ $# -gt 0 ]; do
    case $1 in
    --two-heads) heads=2; shift ;;
    --size) sizes+=("${2:-}"); shift 2 || shift ;;
    --rounds) rounds=${2:-}; shift 2 || shift ;;
    -h | --help) usage; exit 0 ;;
    *[!0-9]* | '') echo "measure-saver.sh: unknown argument: $1" >&2; usage >&2; exit 1 ;;
    *) seconds=$1; shift ;;
    esac
done
bench_check_options measure-saver.sh

build=${QUILLOW_BUILD_DIR:-$PWD/build/windows}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset windows >/dev/null
fi
cmake --build "$build" --target quillow quillow_reference >/dev/null
saver="$build/saver/quillow.scr"
reference="$build/bench/quillow_reference.exe"
baseline=${QUILLOW_BENCH_BASELINE:-}
work="$PWD/build/bench"
mkdir -p "$work"
rm -f "$work"/*.run "$work"/trace-*.txt
command -v xrestop >/dev/null ||
    echo "xrestop (scripts/install-deps.sh installs it) is not installed: no X pixmap figures" >&2

export WINEPREFIX="$build/wineprefix-bench"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

bench_quiet_check "$WINEPREFIX"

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
stop_display() {
    wineserver -k 2>/dev/null || true
    local pid
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    x_pids=()
}
trap stop_display EXIT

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

# start_display WxH: the display (one head of that size, or two side by side) with the desktop picture on
# it, and the prefix booted in it; sets DISPLAY and server (the prefix's wineserver).
start_display() {
    local size=$1 width=${1%x*} height=${1#*x} host nested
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
    server=""
    for _ in $(seq 50); do server=$(prefix_wineserver); [ -n "$server" ] && break; sleep 0.1; done
    if [ -z "$server" ]; then
        echo "no wineserver found for $WINEPREFIX" >&2
        exit 1
    fi
    convert -size "$((width * heads))x${height}" gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
    DISPLAY=":$host" display -window root "$work/desktop.png" 2>/dev/null || true
    [ "$heads" -eq 2 ] && display -window root "$work/desktop.png" 2>/dev/null || true
    # A short first run: the first program of a wine session also starts the session's desktop.
    wine "$reference" 1 || true
}

# ---- One measured run -----------------------------------------------------------------------------------

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_of() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
x_cpu() {
    local sum=0 pid
    for pid in "${x_pids[@]}"; do sum=$((sum + $(cpu_of "$pid"))); done
    echo "$sum"
}

# run SIZE NAME ROUND PROGRAM ARGS...: writes trace-SIZE-NAME-ROUND.txt (the frame trace) and a line of
# runs.run in $work.
run() {
    local size=$1 name=$2 round=$3
    shift 3
    local trace="$work/trace-$size-$name-$round.txt" pixmaps0
    rm -f "$trace"
    pixmaps0=$(bench_x_pixmaps)
    local start_us=$(($(date +%s%N) / 1000))
    QUILLOW_FRAME_TRACE="$(winepath -w "$trace" 2>/dev/null || echo "$trace")" wine "$@" &
    local pid=$!
    for _ in $(seq 400); do [ -s "$trace" ] && break; sleep 0.05; done
    sleep 2 # let start-up settle before measuring
    local c0 x0 s0 t0 c1 x1 s1 t1 rss pixmaps
    c0=$(cpu_of "$pid"); x0=$(x_cpu); s0=$(cpu_of "$server"); t0=$(date +%s%N)
    sleep "$seconds"
    c1=$(cpu_of "$pid"); x1=$(x_cpu); s1=$(cpu_of "$server"); t1=$(date +%s%N)
    rss=$(rss_of "$pid")
    pixmaps=$(bench_x_pixmaps)
    [ "$pixmaps" -ge 0 ] && pixmaps=$((pixmaps - pixmaps0))
    xdotool key space
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$size $name $round $start_us $c0 $c1 $x0 $x1 $s0 $s1 $t0 $t1 $rss $pixmaps" >>"$work/runs.run"
}

run_one() {
    case $2 in
    reference) run "$1" reference "$3" "$reference" 0 ;;
    saver) run "$1" saver "$3" "$saver" /s ;;
    baseline) run "$1" baseline "$3" "$baseline" /s ;;
    esac
}

names=(reference saver)
[ -n "$baseline" ] && names+=(baseline)
for size in "${sizes[@]}"; do
    start_display "$size"
    for ((round = 1; round <= rounds; round++)); do
        # Round r starts with the r-th of them: each takes every place of the order in turn.
        for ((i = 0; i < ${#names[@]}; i++)); do
            run_one "$size" "${names[$(((i + round - 1) % ${#names[@]}))]}" "$round"
        done
    done
    stop_display
done

python3 - "$work" "$ticks" "$heads" "$seconds" "$rounds" "${QUILLOW_SEED:-none}" "$BENCH_MACHINE" \
    "$baseline" "${sizes[@]}" <<'PY'
import statistics, sys

work, hz, heads, seconds, rounds, seed, machine, baseline = sys.argv[1:9]
sizes = sys.argv[9:]
hz, heads = int(hz), int(heads)

runs = {}
for line in open(f"{work}/runs.run"):
    size, name, rnd, *numbers = line.split()
    start_us, c0, c1, x0, x1, s0, s1, t0, t1, rss, pixmaps = map(int, numbers)
    wall = (t1 - t0) / 1e9
    pct = lambda a, b: (b - a) / hz / wall * 100
    rows = [list(map(int, l.split())) for l in open(f"{work}/trace-{size}-{name}-{rnd}.txt") if l.strip()]
    # Only the frames of the measured stretch (wall-clock microseconds in the second column).
    measured = [r for r in rows if t0 / 1000 <= r[1] <= t1 / 1000]
    gaps = sorted((b[2] - a[2]) / 1000 for a, b in zip(measured, measured[1:]))
    calls = [b[3] - a[3] for a, b in zip(measured, measured[1:])]
    figures = {
        "process CPU %": pct(c0, c1),
        "X server CPU %": pct(x0, x1),
        "wineserver CPU %": pct(s0, s1),
        "frame interval mean ms": sum(gaps) / len(gaps),
        "frame interval p99 ms": gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))],
        "start to first frame ms": (rows[0][1] - start_us) / 1000,
        "BitBlt calls per frame": sum(calls) / len(calls),
        "frames measured": len(measured),
        "resident memory MB": rss / 1024,
        "X pixmaps MB": pixmaps / 2**20 if pixmaps >= 0 else None,
    }
    runs.setdefault(size, {}).setdefault(name, []).append(figures)


def stat(rs, key):
    values = [r[key] for r in rs if r[key] is not None]
    return (statistics.median(values), min(values), max(values)) if values else None


def cell(s):
    return f" {'n/a':>22}" if s is None else f" {f'{s[0]:.2f} ({s[1]:.2f}-{s[2]:.2f})':>22}"


def ratio(a, b):
    return f"{a[0] / b[0]:10.2f}" if a and b and b[0] else f"{'n/a':>10}"


for size in sizes:
    by = runs[size]
    names = [n for n in ("reference", "saver", "baseline") if n in by]
    print()
    print(f"{heads} head(s) of {size}, {rounds} rounds of {seconds} s, taking turns; QUILLOW_SEED={seed}"
          + (f"; baseline {baseline}" if "baseline" in by else ""))
    print(f"machine {machine}")
    print("median (lowest-highest) over the rounds")
    header = f"{'':24}" + "".join(f" {n:>22}" for n in names) + f"{'saver/ref':>10}"
    if "baseline" in by:
        header += f"{'saver/base':>11}"
    print(header)
    for key in by["saver"][0]:
        s = {n: stat(by[n], key) for n in names}
        line = f"{key:24}" + "".join(cell(s[n]) for n in names) + ratio(s["saver"], s["reference"])
        if "baseline" in by:
            line += " " + ratio(s["saver"], s["baseline"])
        print(line)
    if heads > 1:
        for key in ("process CPU %", "X server CPU %"):
            line = f"{key + ' per head':24}"
            for n in names:
                m = stat(by[n], key)[0] / heads
                line += f" {m:22.2f}"
            print(line)

    med = lambda n, key: stat(by[n], key)[0] if n in by and stat(by[n], key) else None
    saver_cpu, ref_cpu = med("saver", "process CPU %"), med("reference", "process CPU %")
    targets = []
    if size == "1920x1080":
        per_head = saver_cpu / heads
        targets += [
            (f"saver CPU per head under 1 % ({per_head:.2f})", per_head < 1),
            (f"saver CPU at most 0.5 of the reference's ({saver_cpu / ref_cpu if ref_cpu else float('nan'):.2f})",
             saver_cpu <= 0.5 * ref_cpu),
            (f"X server CPU no higher than the reference's ({med('saver', 'X server CPU %'):.2f} vs "
             f"{med('reference', 'X server CPU %'):.2f})",
             med("saver", "X server CPU %") <= med("reference", "X server CPU %")),
        ]
    # The memory targets are those of one head.
    if size == "1920x1080" and heads == 1:
        targets.append((f"resident memory under 40 MB ({med('saver', 'resident memory MB'):.1f})",
                        med("saver", "resident memory MB") < 40))
    if size == "3840x2160" and heads == 1:
        targets.append((f"resident memory under 100 MB ({med('saver', 'resident memory MB'):.1f})",
                        med("saver", "resident memory MB") < 100))
    mean, p99 = med("saver", "frame interval mean ms"), med("saver", "frame interval p99 ms")
    targets += [
        (f"frame interval mean 50 +/- 1 ms ({mean:.2f})", abs(mean - 50) <= 1),
        (f"frame interval p99 under 60 ms ({p99:.2f})", p99 < 60),
    ]
    if "baseline" in by:
        first, base_first = med("saver", "start to first frame ms"), med("baseline", "start to first frame ms")
        targets.append((f"start to first frame no slower than the baseline's ({first:.0f} vs {base_first:.0f} ms)",
                        first <= base_first))
    print("targets (medians):")
    for text, met in targets:
        print(f"  {'met    ' if met else 'NOT met'} {text}")
PY
