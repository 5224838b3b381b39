#!/usr/bin/env bash
# Measures a live run of the Linux program on Wayland (headless sway, one 1920x1080 output, the layer-shell
# path) side by side with the same program on X11 (Xvfb at 1920x1080, a full-screen window of its own),
# in alternated rounds of the same run, so that both meet the same machine. For each run it reports the
# processor use of the program and of its display server (sway, or the X server) and their total (percent
# of one core), and the program's resident memory at the end of its run, split into what it holds alone
# and what it shares with the compositor (the window's pictures); then the median and range of each path
# over the rounds, and the targets: the Wayland total no more than the X11 total, the program's own use
# under 0.5 % of one core, resident memory under 32 MB.
# Usage: bench/measure-wayland.sh [seconds=20] [rounds=2]   (builds the linux preset first, or uses the
# build folder named by QUILLOW_BUILD_DIR). sway refuses to run as root: as root, sway and the program run
# as the user nobody. QUILLOW_SEED=N seeds the program's random numbers (default 1), so that every run draws
# the same frames; QUILLOW_SEED= (empty) draws anew. Before the first round it checks that the machine is
# quiet (no wineserver or winedevice.exe running, a load average under 1) and says so when it is not.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
rounds=${2:-2}
export QUILLOW_SEED=${QUILLOW_SEED-1}
. bench/lib.sh
bench_quiet_check
build=${QUILLOW_BUILD_DIR:-$PWD/build/linux}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset linux >/dev/null
fi
cmake --build "$build" --target quillow >/dev/null
for tool in sway Xvfb xsetroot; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quillow-bench-wayland.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/runtime" "$work/home" "$work/program"
user_id=$(id -u)
if [ "$user_id" -eq 0 ]; then
    user_id=65534
    chown "$user_id:$user_id" "$work/runtime" "$work/home"
fi
chmod 700 "$work/runtime"
cp "$build/linux/quillow" "$work/program/"
cp -r "$build/linux/share" "$work/program/"
chmod -R a+rX "$work/program"
program="$work/program/quillow"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Runs a command as the compositor's user, in place of the shell that calls it.
as_user() {
    local env=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QUILLOW_SEED="$QUILLOW_SEED"
               "$@")
    if [ "$(id -u)" -eq 0 ]; then
        exec setpriv --reuid="$user_id" --regid="$user_id" --clear-groups "${env[@]}"
    else
        exec "${env[@]}"
    fi
}

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
kb_of() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# measure NAME PROGRAM_PID SERVER_PID: lets the program settle, measures both over the seconds given,
# writes a line of runs.txt.
measure() {
    local name=$1 pid=$2 server=$3 c0 s0 t0 c1 s1 t1
    sleep 3
    c0=$(cpu_of "$pid"); s0=$(cpu_of "$server"); t0=$(date +%s%N)
    sleep "$seconds"
    c1=$(cpu_of "$pid"); s1=$(cpu_of "$server"); t1=$(date +%s%N)
    echo "$name $c0 $c1 $s0 $s1 $t0 $t1 $(kb_of "$pid" VmRSS) $(kb_of "$pid" RssShmem)" >>"$work/runs.txt"
}

run_wayland() {
    printf 'output HEADLESS-1 resolution 1920x1080 position 0 0 bg #3a6ea5 solid_color\n' >"$work/sway.cfg"
    chmod 644 "$work/sway.cfg"
    (as_user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        sway -c "$work/sway.cfg") >/dev/null 2>&1 &
    local sway=$! display=""
    pids+=("$sway")
    for _ in $(seq 200); do
        display=$(cd "$work/runtime" && ls wayland-? 2>/dev/null | head -1 || true)
        [ -n "$display" ] && [ -n "$(ls "$work"/runtime/sway-ipc.*.sock 2>/dev/null)" ] && break
        sleep 0.05
    done
    (as_user WAYLAND_DISPLAY="$display" "$program") 2>>"$work/stderr.txt" &
    local pid=$!
    pids+=("$pid")
    measure wayland "$pid" "$sway"
    kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
    kill -TERM "$sway"; wait "$sway" 2>/dev/null || true
    rm -rf "$work"/runtime/*
}

run_x11() {
    local named="$work/display" server pid
    Xvfb -nolisten tcp -noreset -screen 0 1920x1080x24 -displayfd 5 5>"$named" >/dev/null 2>&1 &
    server=$!
    pids+=("$server")
    for _ in $(seq 200); do [ -s "$named" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -1 "$named")"
    xsetroot -solid '#3a6ea5'
    env -u WAYLAND_DISPLAY "$program" -window 2>>"$work/stderr.txt" &
    pid=$!
    pids+=("$pid")
    measure x11 "$pid" "$server"
    kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
    kill -TERM "$server"; wait "$server" 2>/dev/null || true
    rm -f "$named"
}

for ((round = 1; round <= rounds; round++)); do
    if ((round % 2 == 1)); then run_wayland; run_x11; else run_x11; run_wayland; fi
done
[ -s "$work/stderr.txt" ] && { echo "the program complained:" >&2; cat "$work/stderr.txt" >&2; }

python3 - "$work/runs.txt" "$ticks" "$seconds" "$rounds" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" \
    "$BENCH_MACHINE" "${QUILLOW_SEED:-none}" <<'PY'
import statistics, sys
path, hz, seconds, rounds, cores, load, machine, seed = sys.argv[1:9]
hz = int(hz)
runs = {"wayland": [], "x11": []}
for line in open(path):
    name, c0, c1, s0, s1, t0, t1, rss, shm = line.split()
    wall = (int(t1) - int(t0)) / 1e9
    program = (int(c1) - int(c0)) / hz / wall * 100
    server = (int(s1) - int(s0)) / hz / wall * 100
    runs[name].append({"program": program, "server": server, "total": program + server,
                       "rss": int(rss) / 1024, "shared": int(shm) / 1024})
print(f"1920x1080, {seconds} s a run, {rounds} rounds alternated; QUILLOW_SEED={seed}; {cores} cores, "
      f"load average {load}")
print(f"machine {machine}")
print("CPU in % of one core; RSS in MB (shared: the part the program shares with its compositor)")
print(f"{'':12} {'program':>8} {'server':>8} {'total':>7} {'RSS':>7} {'shared':>7}")
for name, label in (("wayland", "Wayland"), ("x11", "X11")):
    for i, r in enumerate(runs[name]):
        print(f"{label + ' ' + str(i + 1):12} {r['program']:8.2f} {r['server']:8.2f} {r['total']:7.2f} "
              f"{r['rss']:7.1f} {r['shared']:7.1f}")
def summary(name, key):
    values = [r[key] for r in runs[name]]
    return statistics.median(values), min(values), max(values)
print()
print(f"{'median (range)':12} {'program':>20} {'total':>20} {'RSS':>20}")
for name, label in (("wayland", "Wayland"), ("x11", "X11")):
    cells = []
    for key in ("program", "total", "rss"):
        m, lo, hi = summary(name, key)
        cells.append(f"{m:.2f} ({lo:.2f}-{hi:.2f})")
    print(f"{label:12} {cells[0]:>20} {cells[1]:>20} {cells[2]:>20}")
w_total, x_total = summary("wayland", "total")[0], summary("x11", "total")[0]
w_program, w_rss = summary("wayland", "program")[0], summary("wayland", "rss")[0]
print()
print(f"Wayland total {'<=' if w_total <= x_total else '>'} X11 total: {w_total:.2f} vs {x_total:.2f} "
      f"({'met' if w_total <= x_total else 'not met'})")
print(f"program under 0.5 % of a core: {w_program:.2f} ({'met' if w_program < 0.5 else 'not met'})")
print(f"resident memory under 32 MB: {w_rss:.1f} ({'met' if w_rss < 32 else 'not met'})")
PY
