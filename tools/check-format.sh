#!/usr/bin/env bash
# Fails when a C++ file of the project deviates from .clang-format. Hand-aligned tables are fenced with
# "// clang-format off" / "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
    echo "These files deviate from .clang-format (run clang-format -i on them):"
    echo "$bad"
    exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
