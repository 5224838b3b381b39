#!/usr/bin/env bash
# Measures a live run of the Linux program (quillow -window) in a 1920x1080 virtual display:
#  - processor use of the program (percent of one core) and of the X server, which puts its pictures,
#  - mean and 99th-percentile frame interval (from the program's frame trace),
#  - time from starting the process to its first frame,
#  - whether its pictures go through shared memory (MIT-SHM) or over the connection.
# Targets: under 2 % of one core; mean interval 50 +/- 2 ms.
# Usage: bench/measure-native.sh [seconds=30]   (builds the linux preset first, or uses the build folder
# named by QUILLOW_BUILD_DIR). QUILLOW_NO_SHM=1 measures the pictures over the connection.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${QUILLOW_BUILD_DIR:-$PWD/build/linux}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset linux >/dev/null
fi
cmake --build "$build" --target quillow >/dev/null
program="$build/linux/quillow"
work="$PWD/build/bench-native"
mkdir -p "$work"
trace="$work/frames.txt"
rm -f "$trace"

. scripts/virtual-display.sh
start_virtual_display 1920x1080 --no-wine
convert -size 1920x1080 gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
display -window root "$work/desktop.png" 2>/dev/null || true

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

start_us=$(( $(date +%s%N) / 1000 ))
QUILLOW_FRAME_TRACE="$trace" "$program" -window &
pid=$!
for _ in $(seq 200); do [ -s "$trace" ] && break; sleep 0.05; done
sleep 2  # let start-up settle before measuring
c0=$(cpu_of "$pid"); s0=$(cpu_of "$VIRTUAL_XVFB_PID"); t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu_of "$pid"); s1=$(cpu_of "$VIRTUAL_XVFB_PID"); t1=$(date +%s%N)
shm=$(grep -c SYSV /proc/"$pid"/maps || true)
kill -TERM "$pid"
wait "$pid" || true

python3 - "$trace" "$start_us" "$c0" "$c1" "$s0" "$s1" "$t0" "$t1" "$ticks" "$shm" <<'PY'
import sys
trace, start_us, c0, c1, s0, s1, t0, t1, hz, shm = sys.argv[1:]
wall = (int(t1) - int(t0)) / 1e9
cpu = (int(c1) - int(c0)) / int(hz) / wall * 100
srv = (int(s1) - int(s0)) / int(hz) / wall * 100
rows = [l.split() for l in open(trace) if l.strip()]
steady = [int(r[2]) for r in rows]
gaps = sorted((b - a) / 1000 for a, b in zip(steady, steady[1:]))
mean = sum(gaps) / len(gaps)
p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]
first = (int(rows[0][1]) - int(start_us)) / 1000
print(f"frames: {len(rows)}")
print(f"program CPU: {cpu:.2f} % of one core   (X server: {srv:.2f} %)")
print(f"frame interval: mean {mean:.2f} ms, p99 {p99:.2f} ms, max {gaps[-1]:.2f} ms")
print(f"process start to first frame: {first:.0f} ms")
print(f"pictures put through: {'shared memory' if int(shm) > 0 else 'the connection'}")
PY
