#!/usr/bin/env bash
# Measures a live run of the saver under wine in a 1920x1080 virtual display:
#  - processor use of the saver process (percent of one core) and of the wineserver,
#  - mean and 99th-percentile frame interval (from the saver's frame trace),
#  - time from starting the process to its first frame.
# Targets: under 2 % of one core; mean interval 50 +/- 2 ms.
# Usage: bench/measure-saver.sh [seconds=30]   (builds the Windows preset first, or the build folder
# named by QUILLOW_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${QUILLOW_BUILD_DIR:-$PWD/build/windows}
if [ -z "${QUILLOW_BUILD_DIR:-}" ]; then
    cmake --preset windows >/dev/null
fi
cmake --build "$build" --target quillow >/dev/null
saver="$build/saver/quillow.scr"
work="$PWD/build/bench"
mkdir -p "$work"
trace="$work/frames.txt"
rm -f "$trace"

export WINEPREFIX="$build/wineprefix-bench"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
. scripts/virtual-display.sh
start_virtual_display 1920x1080
wineserver -p  # one persistent server, so its start is not counted as the saver's
convert -size 1920x1080 gradient:'#2f5f8f-#9fc4e8' "$work/desktop.png"
display -window root "$work/desktop.png" 2>/dev/null || true

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

start_us=$(( $(date +%s%N) / 1000 ))
QUILLOW_FRAME_TRACE="$(winepath -w "$trace" 2>/dev/null || echo "$trace")" wine "$saver" /s &
pid=$!
for _ in $(seq 200); do [ -s "$trace" ] && break; sleep 0.05; done
sleep 2  # let start-up settle before measuring
server=$(pgrep -n wineserver || echo "")
c0=$(cpu_of "$pid"); s0=$( [ -n "$server" ] && cpu_of "$server" || echo 0); t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu_of "$pid"); s1=$( [ -n "$server" ] && cpu_of "$server" || echo 0); t1=$(date +%s%N)
xdotool key space
wait "$pid" || true

python3 - "$trace" "$start_us" "$c0" "$c1" "$s0" "$s1" "$t0" "$t1" "$ticks" <<'PY'
import sys
trace, start_us, c0, c1, s0, s1, t0, t1, hz = sys.argv[1:]
wall = (int(t1) - int(t0)) / 1e9
cpu = (int(c1) - int(c0)) / int(hz) / wall * 100
srv = (int(s1) - int(s0)) / int(hz) / wall * 100
rows = [l.split() for l in open(trace) if l.strip()]
steady = [int(r[2]) for r in rows]
gaps = sorted((b - a) / 1000 for a, b in zip(steady, steady[1:]))
gaps_run = gaps  # all frames
mean = sum(gaps_run) / len(gaps_run)
p99 = gaps_run[min(len(gaps_run) - 1, int(len(gaps_run) * 0.99))]
first = (int(rows[0][1]) - int(start_us)) / 1000
print(f"frames: {len(rows)}")
print(f"saver CPU: {cpu:.2f} % of one core   (wineserver: {srv:.2f} %)")
print(f"frame interval: mean {mean:.2f} ms, p99 {p99:.2f} ms, max {gaps_run[-1]:.2f} ms")
print(f"process start to first frame: {first:.0f} ms")
PY
