#!/usr/bin/env bash
# Measures live runs of the Linux program (quillow -root) in a virtual display, side by side with
# XScreenSaver's own modes slidescreen and deco (where installed) and, when QUILLOW_BENCH_BASELINE names
# one, a second build of the program. They take turns: every round runs each of them once, in the same
# display, and the order moves on by one from round to round, so that all of them meet the same machine.
# Each run is measured over the seconds given, after three seconds to settle:
#  - processor use of the process and of the X server, and their total (percent of one core),
#  - memory: the process's resident memory and the X server's pixmaps for it (XResource, through xrestop:
#    the pixmap bytes of every client but xrestop, less those held before the run), and their sum (MB),
# and for the program also
#  - mean, 99th-percentile and longest frame interval (from its frame trace),
#  - time from starting the process to its first frame.
# The tables give the median and the range (lowest to highest) of each over the rounds, then the ratio
# program / cheaper stock mode (by median total), where the program draws, and the targets the run met:
# at 1920x1080 the total no more than the cheaper stock mode's, the program's own use under 0.5 % of a core,
# resident memory and X pixmaps together under 24 MB; at every size frame interval mean 50 +/- 1 ms, p99
# under 60 ms, and start to first frame no slower than the baseline's.
#
# Usage: bench/measure-native.sh [--size WxH]... [--rounds N] [seconds=20]
#   --size WxH   the virtual display's size (default 1920x1080); given more than once, the rounds run at
#                each size in turn, with a table each (the memory figures are asked for at 1920x1080 and
#                3840x2160)
#   --rounds N   rounds (default 5)
# Before the first round it checks that the machine is quiet (no wineserver or winedevice.exe of any wine
# prefix, a load average under 1) and says so when it is not; the tables repeat it.
# Environment:
#   QUILLOW_SEED=N            the seed of the scene's random numbers (default 1): every run of a build
#                             draws the same frames, figures included; QUILLOW_SEED= (empty) draws anew
#   QUILLOW_BUILD_DIR=DIR     the build folder (default: the linux preset's, built first)
#   QUILLOW_BENCH_BASELINE=B  another build of the program (its quillow, with share/quillow beside it),
#                             or "client" for this build drawing in memory (QUILLOW_CLIENT_DRAWING=1)
#   QUILLOW_BENCH_TARGET=-window  the program in a window of its own instead of on the root window
#   QUILLOW_CLIENT_DRAWING=1  the program draws in memory (QUILLOW_NO_SHM=1 as well: its pictures put over
#                             the connection instead of through shared memory)
#   QUILLOW_BENCH_PERF=DIR    a profile of the program and of the X server during the program's first run
#                             (perf record, with call graphs, into DIR/program.data and DIR/xserver.data),
#                             and the symbols that took the most time in each
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/lib.sh

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; }
sizes=()
rounds=5
seconds=20
while [ $# -gt 0 ]; do
    case $1 in
    --size) sizes+=("${2:-}"); shift 2 || shift ;;
    --rounds) rounds=${2:-}; shift 2 || shift ;;
    -h | --help) usage; exit 0 ;;
    *[!0-9]* | '') echo "measure-native.sh: unknown argument: $1" >&2; usage >&2; exit 1 ;;
    *) seconds=$1; shift ;;
    esac
done
bench_check_options measure-native.sh

target=${QUILLOW_BENCH_TARGET:--root}
build=${QUILLOW_BUILD_DIR:-$PWD/build/linux}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset linux >/dev/null
fi
cmake --build "$build" --target quillow >/dev/null
program="$build/linux/quillow"
baseline=${QUILLOW_BENCH_BASELINE:-}
work="$PWD/build/bench-native"
mkdir -p "$work"
rm -f "$work"/*.run "$work"/frames-*.txt
command -v xrestop >/dev/null ||
    echo "xrestop (scripts/install-deps.sh installs it) is not installed: no X pixmap figures" >&2

bench_quiet_check

stock=()
for mode in slidescreen deco; do
    for folder in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do
        if [ -x "$folder/$mode" ]; then
            stock+=("$folder/$mode")
            break
        fi
    done
done

. scripts/virtual-display.sh
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_of() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# measure SIZE NAME ROUND PROGRAM ARGS...: runs the program, lets it settle, measures it, ends it; appends
# a line to runs.run (and the program's frame trace to frames-SIZE-NAME-ROUND.txt).
measure() {
    local size=$1 name=$2 round=$3
    shift 3
    local trace="" pixmaps0
    case $name in quillow | baseline) trace="$work/frames-$size-$name-$round.txt" ;; esac
    pixmaps0=$(bench_x_pixmaps)
    local start_us=$(($(date +%s%N) / 1000))
    QUILLOW_FRAME_TRACE="$trace" "$@" &
    local pid=$!
    if [ -n "$trace" ]; then
        for _ in $(seq 200); do [ -s "$trace" ] && break; sleep 0.05; done
    fi
    sleep 3 # let start-up settle (the stock modes grab the screen first) before measuring
    local c0 s0 t0 c1 s1 t1 rss shm pixmaps
    local profiles=()
    if [ -n "${QUILLOW_BENCH_PERF:-}" ] && [ "$name" = quillow ] && [ ! -e "$work/profiled.run" ]; then
        touch "$work/profiled.run"
        mkdir -p "$QUILLOW_BENCH_PERF"
        perf record -q -F 1000 --call-graph dwarf,16384 -o "$QUILLOW_BENCH_PERF/program.data" -p "$pid" \
            -- sleep "$seconds" >/dev/null 2>&1 &
        profiles+=($!)
        perf record -q -F 1000 --call-graph dwarf,16384 -o "$QUILLOW_BENCH_PERF/xserver.data" \
            -p "$VIRTUAL_XVFB_PID" -- sleep "$seconds" >/dev/null 2>&1 &
        profiles+=($!)
    fi
    c0=$(cpu_of "$pid"); s0=$(cpu_of "$VIRTUAL_XVFB_PID"); t0=$(date +%s%N)
    sleep "$seconds"
    c1=$(cpu_of "$pid"); s1=$(cpu_of "$VIRTUAL_XVFB_PID"); t1=$(date +%s%N)
    rss=$(rss_of "$pid")
    shm=$(grep -c SYSV /proc/"$pid"/maps || true)
    pixmaps=$(bench_x_pixmaps)
    [ "$pixmaps" -ge 0 ] && pixmaps=$((pixmaps - pixmaps0))
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    for profile in "${profiles[@]}"; do wait "$profile" || true; done
    echo "$size $name $round $start_us $c0 $c1 $s0 $s1 $t0 $t1 $rss $shm $pixmaps" >>"$work/runs.run"
}

# run_one SIZE NAME ROUND: one run of the program, the baseline or a stock mode.
run_one() {
    local size=$1 name=$2 round=$3 mode
    case $name in
    quillow) measure "$size" quillow "$round" "$program" "$target" ;;
    baseline)
        if [ "$baseline" = client ]; then
            measure "$size" baseline "$round" env QUILLOW_CLIENT_DRAWING=1 "$program" "$target"
        else
            measure "$size" baseline "$round" "$baseline" "$target"
        fi
        ;;
    *)
        for mode in "${stock[@]}"; do
            if [ "$(basename "$mode")" = "$name" ]; then
                measure "$size" "$name" "$round" "$mode" -root
            fi
        done
        ;;
    esac
}

names=(quillow)
[ -n "$baseline" ] && names+=(baseline)
for mode in "${stock[@]}"; do names+=("$(basename "$mode")"); done
for size in "${sizes[@]}"; do
    start_virtual_display "$size" --no-wine
    convert -size "$size" gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
    display -window root "$work/desktop.png" 2>/dev/null || true
    for ((round = 1; round <= rounds; round++)); do
        # Round r starts with the r-th of them: each takes every place of the order in turn.
        for ((i = 0; i < ${#names[@]}; i++)); do
            run_one "$size" "${names[$(((i + round - 1) % ${#names[@]}))]}" "$round"
        done
    done
    trap - EXIT
    kill "$VIRTUAL_XVFB_PID" 2>/dev/null || true
    wait "$VIRTUAL_XVFB_PID" 2>/dev/null || true
done

drawing=server
[ -n "${QUILLOW_CLIENT_DRAWING:-}" ] && drawing=memory
python3 - "$work" "$ticks" "$seconds" "$rounds" "$target" "$drawing" "${QUILLOW_SEED:-none}" "$BENCH_MACHINE" \
    "${sizes[@]}" <<'PY'
import statistics, sys
work, hz, seconds, rounds, target, drawing, seed, machine = sys.argv[1:9]
sizes = sys.argv[9:]
hz = int(hz)

runs = {}
for line in open(f"{work}/runs.run"):
    size, name, rnd, start_us, c0, c1, s0, s1, t0, t1, rss, shm, pixmaps = line.split()
    wall = (int(t1) - int(t0)) / 1e9
    run = {"cpu": (int(c1) - int(c0)) / hz / wall * 100, "srv": (int(s1) - int(s0)) / hz / wall * 100,
           "rss": int(rss) / 1024, "shm": int(shm), "start_us": int(start_us)}
    run["total"] = run["cpu"] + run["srv"]
    run["pixmaps"] = int(pixmaps) / 2**20 if int(pixmaps) >= 0 else None
    run["memory"] = run["rss"] + run["pixmaps"] if run["pixmaps"] is not None else None
    if name in ("quillow", "baseline"):
        rows = [l.split() for l in open(f"{work}/frames-{size}-{name}-{rnd}.txt") if l.strip()]
        steady = [int(r[2]) for r in rows]
        gaps = sorted((b - a) / 1000 for a, b in zip(steady, steady[1:]))
        run.update({"mean": sum(gaps) / len(gaps), "p99": gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))],
                    "max": gaps[-1], "first": (int(rows[0][1]) - run["start_us"]) / 1000})
    runs.setdefault(size, {}).setdefault(name, []).append(run)


def stat(rs, key):
    values = [r[key] for r in rs if r.get(key) is not None]
    return (statistics.median(values), min(values), max(values)) if values else None


def cell(s):
    return f"{'n/a':>21}" if s is None else f"{f'{s[0]:.2f} ({s[1]:.2f}-{s[2]:.2f})':>21}"


def label(name):
    return {"quillow": "program", "baseline": "baseline"}.get(name, name)


for size in sizes:
    by_name = runs.get(size, {})
    print()
    print(f"{size}, {rounds} rounds of {seconds} s, taking turns; QUILLOW_SEED={seed}; target {target}")
    print(f"machine {machine}")
    print("median (lowest-highest) over the rounds")
    print(f"{'CPU, % of one core':20} {'process':>21} {'X server':>21} {'total':>21}")
    for name, rs in by_name.items():
        print(f"{label(name):20} {cell(stat(rs, 'cpu'))} {cell(stat(rs, 'srv'))} {cell(stat(rs, 'total'))}")
    print(f"{'memory, MB':20} {'resident':>21} {'X pixmaps':>21} {'together':>21}")
    for name, rs in by_name.items():
        print(f"{label(name):20} {cell(stat(rs, 'rss'))} {cell(stat(rs, 'pixmaps'))} {cell(stat(rs, 'memory'))}")
    print(f"{'frames, ms':20} {'interval mean':>21} {'interval p99':>21} {'longest':>21} {'start to first':>21}")
    for name in ("quillow", "baseline"):
        if name in by_name:
            rs = by_name[name]
            print(f"{label(name):20} {cell(stat(rs, 'mean'))} {cell(stat(rs, 'p99'))} {cell(stat(rs, 'max'))} "
                  f"{cell(stat(rs, 'first'))}")

    stock = {n: stat(rs, "total")[0] for n, rs in by_name.items() if n not in ("quillow", "baseline")}
    q = by_name["quillow"]
    q_cpu, q_total, q_memory = stat(q, "cpu")[0], stat(q, "total")[0], stat(q, "memory")
    cheapest = min(stock, key=stock.get) if stock else None
    if cheapest:
        c_cpu = stat(by_name[cheapest], "cpu")[0]
        ratio = lambda a, b: f"{a / b:.2f}" if b else "n/a"
        print(f"program / {cheapest} (the cheaper stock mode, total {stock[cheapest]:.2f} %): "
              f"total {ratio(q_total, stock[cheapest])}, process {ratio(q_cpu, c_cpu)}")
    else:
        print("no stock mode installed (slidescreen, deco): no side-by-side figures")
    if q[0]["shm"] > 0:
        where = "in memory, put through shared memory"
    elif drawing == "server":
        where = "on the X server"
    else:
        where = "in memory, put over the connection"
    print(f"program draws {where}")

    targets = []
    if size == "1920x1080":
        if cheapest:
            targets.append((f"total no more than {cheapest}'s ({q_total:.2f} vs {stock[cheapest]:.2f})",
                            q_total <= stock[cheapest]))
        targets.append((f"program under 0.5 % of a core ({q_cpu:.2f})", q_cpu < 0.5))
        if q_memory:
            targets.append((f"resident + X pixmaps under 24 MB ({q_memory[0]:.1f})", q_memory[0] < 24))
    mean, p99 = stat(q, "mean")[0], stat(q, "p99")[0]
    targets.append((f"frame interval mean 50 +/- 1 ms ({mean:.2f})", abs(mean - 50) <= 1))
    targets.append((f"frame interval p99 under 60 ms ({p99:.2f})", p99 < 60))
    if "baseline" in by_name:
        first, base_first = stat(q, "first")[0], stat(by_name["baseline"], "first")[0]
        targets.append((f"start to first frame no slower than the baseline's ({first:.0f} vs {base_first:.0f} ms)",
                        first <= base_first))
    print("targets (medians):")
    for text, met in targets:
        print(f"  {'met    ' if met else 'NOT met'} {text}")
PY

if [ -n "${QUILLOW_BENCH_PERF:-}" ]; then
    for side in program xserver; do
        echo
        echo "profile of the $side during the program's first run (self time, top symbols):"
        perf report -i "$QUILLOW_BENCH_PERF/$side.data" --no-children --sort dso,symbol --stdio -g none \
            2>/dev/null | grep -E '^ +[0-9]' | head -15 || true
    done
fi
