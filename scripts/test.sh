#!/usr/bin/env bash
# Builds both sides and runs every test: natively (simulated platform, AddressSanitizer and UBSan) and the
# Windows build under wine (unit tests against real GDI, then the end-to-end tests in a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
status=0

tools/check-format.sh || status=1

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native || status=1

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows || status=1
WINEPREFIX="$PWD/build/windows/wineprefix-unit" wineserver -k 2>/dev/null || true
exit $status
