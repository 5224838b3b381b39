#!/usr/bin/env bash
# Measures a live run of the Linux program (quillow -root) in a 1920x1080 virtual display, side by side with
# XScreenSaver's own modes slidescreen and deco (where installed): each stock mode runs right before the
# program and again right after it, in the same display, so that all of them meet the same machine. For each
# run the script reports:
#  - processor use of the process and of the X server, and their total (percent of one core),
#  - resident memory of the process at the end of its run (MB),
# and for the program also
#  - mean and 99th-percentile frame interval (from its frame trace),
#  - time from starting the process to its first frame,
#  - where it draws: on the X server (pixmaps and copies between them), or in memory, its pictures put
#    through shared memory (MIT-SHM) or over the connection,
#  - the ratio program / cheaper stock mode (the mean of its two runs) of the total and of the process CPU.
# Targets: total CPU no more than the cheaper stock mode's; the program's own CPU under 0.5 % of one core;
# resident memory under 32 MB; frame interval mean 50 +/- 1 ms, p99 under 60 ms.
# Usage: bench/measure-native.sh [seconds=20]   (builds the linux preset first, or uses the build folder
# named by QUILLOW_BUILD_DIR). QUILLOW_CLIENT_DRAWING=1 measures the program drawing in memory
# (QUILLOW_NO_SHM=1 as well: its pictures put over the connection);
# QUILLOW_BENCH_TARGET=-window runs the program in a window of its own instead of on the root window.
# QUILLOW_BENCH_BASELINE may name another build of the program (its quillow, with share/quillow beside it),
# or be "client" for this build drawing in memory (QUILLOW_CLIENT_DRAWING=1): it runs right after the
# program and is reported beside it. QUILLOW_BENCH_PERF=DIR records a profile of the program and of the X
# server during the program's run (perf record, with call graphs, into DIR/program.data and
# DIR/xserver.data) and prints the symbols that took the most time in each.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
target=${QUILLOW_BENCH_TARGET:--root}
build=${QUILLOW_BUILD_DIR:-$PWD/build/linux}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset linux >/dev/null
fi
cmake --build "$build" --target quillow >/dev/null
program="$build/linux/quillow"
work="$PWD/build/bench-native"
mkdir -p "$work"
rm -f "$work"/*.run "$work/frames.txt"

. scripts/virtual-display.sh
start_virtual_display 1920x1080 --no-wine
convert -size 1920x1080 gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
display -window root "$work/desktop.png" 2>/dev/null || true

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_of() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# measure NAME PROGRAM ARGS...: runs the program, lets it settle, measures it, ends it; writes NAME.run.
measure() {
    local name=$1
    shift
    local start_us=$(($(date +%s%N) / 1000))
    "$@" &
    local pid=$!
    if [ -n "${QUILLOW_FRAME_TRACE:-}" ]; then
        for _ in $(seq 200); do [ -s "$QUILLOW_FRAME_TRACE" ] && break; sleep 0.05; done
    fi
    sleep 3 # let start-up settle (the stock modes grab the screen first) before measuring
    local c0 s0 t0 c1 s1 t1 rss shm
    local profiles=()
    if [ -n "${QUILLOW_BENCH_PERF:-}" ] && [ "$name" = quillow ]; then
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
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    for profile in "${profiles[@]}"; do wait "$profile" || true; done
    echo "$name $start_us $c0 $c1 $s0 $s1 $t0 $t1 $rss $shm" >>"$work/runs.run"
}

stock=()
for mode in slidescreen deco; do
    for folder in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do
        if [ -x "$folder/$mode" ]; then
            stock+=("$folder/$mode")
            break
        fi
    done
done

for mode in "${stock[@]}"; do measure "$(basename "$mode")" "$mode" -root; done
QUILLOW_FRAME_TRACE="$work/frames.txt" measure quillow "$program" "$target"
baseline=${QUILLOW_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
    rm -f "$work/baseline-frames.txt"
    if [ "$baseline" = client ]; then
        QUILLOW_FRAME_TRACE="$work/baseline-frames.txt" measure baseline env QUILLOW_CLIENT_DRAWING=1 \
            "$program" "$target"
    else
        QUILLOW_FRAME_TRACE="$work/baseline-frames.txt" measure baseline "$baseline" "$target"
    fi
fi
for mode in "${stock[@]}"; do measure "$(basename "$mode")" "$mode" -root; done

drawing=server
[ -n "${QUILLOW_CLIENT_DRAWING:-}" ] && drawing=memory
python3 - "$work" "$ticks" "$seconds" "$target" "$drawing" <<'PY'
import sys
work, hz, seconds, target, drawing = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
runs = {}
for line in open(f"{work}/runs.run"):
    name, start_us, c0, c1, s0, s1, t0, t1, rss, shm = line.split()
    wall = (int(t1) - int(t0)) / 1e9
    cpu = (int(c1) - int(c0)) / hz / wall * 100
    srv = (int(s1) - int(s0)) / hz / wall * 100
    runs.setdefault(name, []).append(
        {"start_us": int(start_us), "cpu": cpu, "srv": srv, "rss": int(rss) / 1024, "shm": int(shm)})

print(f"1920x1080, {seconds} s each; stock modes before and after the program; CPU in % of one core")
print(f"{'':22} {'process':>8} {'X server':>9} {'total':>7} {'RSS MB':>7}")
cheapest = None
for name, rs in runs.items():
    for i, r in enumerate(rs):
        label = name if name in ("quillow", "baseline") else f"{name} ({'before' if i == 0 else 'after'})"
        print(f"{label:22} {r['cpu']:8.2f} {r['srv']:9.2f} {r['cpu'] + r['srv']:7.2f} {r['rss']:7.1f}")
    if name not in ("quillow", "baseline"):
        mean = {k: sum(r[k] for r in rs) / len(rs) for k in ("cpu", "srv")}
        mean["total"] = mean["cpu"] + mean["srv"]
        if cheapest is None or mean["total"] < cheapest[1]["total"]:
            cheapest = (name, mean)

def frames(name, trace):
    q = runs[name][0]
    rows = [l.split() for l in open(trace) if l.strip()]
    steady = [int(r[2]) for r in rows]
    gaps = sorted((b - a) / 1000 for a, b in zip(steady, steady[1:]))
    return {
        "mean": sum(gaps) / len(gaps),
        "p99": gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))],
        "max": gaps[-1],
        "count": len(rows),
        "first": (int(rows[0][1]) - q["start_us"]) / 1000,
    }


print()
for name, trace in (("quillow", "frames.txt"), ("baseline", "baseline-frames.txt")):
    if name not in runs:
        continue
    q = runs[name][0]
    total = q["cpu"] + q["srv"]
    f = frames(name, f"{work}/{trace}")
    print(f"{'program' if name == 'quillow' else 'baseline'} ({target}): process {q['cpu']:.2f} %, "
          f"total {total:.2f} %, resident {q['rss']:.1f} MB")
    if cheapest:
        stock, m = cheapest
        if m["cpu"] > 0 and m["total"] > 0:
            print(f"  ratio to {stock} (the cheaper stock mode, total {m['total']:.2f} %): "
                  f"total {total / m['total']:.2f}, process {q['cpu'] / m['cpu']:.2f}")
    print(f"  frame interval: mean {f['mean']:.2f} ms, p99 {f['p99']:.2f} ms, max {f['max']:.2f} ms "
          f"({f['count']} frames)")
    print(f"  process start to first frame: {f['first']:.0f} ms")
    if q["shm"] > 0:
        where = "in memory, put through shared memory"
    elif name == "quillow" and drawing == "server":
        where = "on the X server"
    else:
        where = "in memory, put over the connection (or on the X server, for a build that can)"
    print(f"  drawing: {where}")
if not cheapest:
    print("no stock mode installed (slidescreen, deco): no side-by-side figures")
PY

if [ -n "${QUILLOW_BENCH_PERF:-}" ]; then
    for side in program xserver; do
        echo
        echo "profile of the $side during the program's run (self time, top symbols):"
        perf report -i "$QUILLOW_BENCH_PERF/$side.data" --no-children --sort dso,symbol --stdio -g none \
            2>/dev/null | grep -E '^ +[0-9]' | head -15 || true
    done
fi
