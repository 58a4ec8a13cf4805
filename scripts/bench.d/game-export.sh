#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn game export of a generated game of 2,000 entries and 200 scenes
# (200 scene files, their 640 x 480 backgrounds, 200 walk layers and 1,400
# other files in four archives): -j of the cores against -j 1 (target: at
# least 3 times faster on 4 or more cores).
set -euo pipefail

: "${THARN_BIN:?set by scripts/bench}"
: "${THARN_BENCH_WORK:?set by scripts/bench}"
source "$(dirname "$0")/../bench-lib.sh"
scripts_dir=$(cd "$(dirname "$0")/.." && pwd)
work="$THARN_BENCH_WORK/game-export"
rm -rf "$work"
mkdir -p "$work/game"
cd "$work"

PYTHONPATH="$scripts_dir" python3 "$scripts_dir/bench-scene-game.py" game

cores=$(nproc)
THARN_BENCH_RUNS=${THARN_BENCH_RUNS:-5} compare_with_peer \
    "tharn game export: 2,000 entries, 200 scenes, -j $cores against -j 1" "tharn game export -j $cores" \
    "exec '$THARN_BIN/tharn' game export -q -j $cores game/game.has game -o out-jn" "tharn game export -j 1" \
    "exec '$THARN_BIN/tharn' game export -q -j 1 game/game.has game -o out-j1" "rm -rf out-jn out-j1"

tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{ printf "%s: %s (%s)\n", $1, $4, $5 }'
echo "target: -j of the cores at most 0.33 x -j 1 on 4 or more cores"
