#!/usr/bin/env bash
# Builds every side and runs every test: natively (simulated platform, the X11 side and the Wayland side,
# AddressSanitizer and UBSan), the Linux program (end to end in virtual X displays, under XScreenSaver and
# MATE's screen saver too, and in headless sway), and the Windows build under wine (unit tests against real
# GDI, then the end-to-end tests in a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
status=0

tools/check-format.sh || status=1
tools/check-layers.sh || status=1

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native || status=1

cmake --preset linux >/dev/null
cmake --build --preset linux -j"$jobs"
ctest --preset linux || status=1

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows || status=1
WINEPREFIX="$PWD/build/windows/wineprefix-unit" wineserver -k 2>/dev/null || true
exit $status
