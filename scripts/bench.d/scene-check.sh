#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn scene check of a generated 10 MB scene of 168,000 small hotspots,
# against wc -l of the same file. Targets: at most 12 x wc -l; peak memory
# (GNU time) under 3 x the file's size.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
work="$THARN_BENCH_WORK/scene-check"
mkdir -p "$work"
cd "$work"
python3 "$here/../bench-scene.py" big.def
size=$(stat -c %s big.def)
"$THARN_BIN/tharn" scene check big.def
compare_with_peer "tharn scene check: 10 MB scene, 168,000 small hotspots" "tharn scene check" \
    "exec '$THARN_BIN/tharn' scene check big.def" "wc -l" "exec wc -l big.def > /dev/null"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' -v size="$size" '{
    split($6, memory, " ")
    printf "tharn scene check: %s x wc -l (target: at most 12), peak memory %s (limit %.1f MiB, 3 x the file)\n",
        $4, $6, 3 * size / 1048576 }'
