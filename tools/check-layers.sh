#!/usr/bin/env bash
# Fails when a product file includes a header of a layer above its own. The layers, from the bottom:
# platform, engine, scene, host; a file may include its own layer and those beneath it.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform engine scene host)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
bad=0
while IFS= read -r file; do
    own=$(rank "${file%%/*}")
    while IFS=: read -r line target; do
        included=$(rank "${target%%/*}")
        if [ "$included" -gt "$own" ]; then
            echo "$file:$line: includes \"$target\", a layer above its own"
            bad=1
        fi
    done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(git ls-files 'platform/*' 'engine/*' 'scene/*' 'host/*' | grep -E '\.(cpp|h)$')
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "layers: every include stays in its own layer or below"
