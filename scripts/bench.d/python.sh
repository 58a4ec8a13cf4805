#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python module tharnwick: every picture entry of a generated game of
# 2,000 entries (200 scenes with their 640 x 480 backgrounds and walk
# layers, 1,400 other files) read to its pixels from Python against the
# same reads from C++ (bench/peer_read_pixels.cpp), target within 1.5 x;
# and one read_scene of a small scene, target under 50 us. Both are timed
# inside their process (best of several runs), so Python's start is not
# counted.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
source "$(dirname "$0")/../bench-lib.sh"
scripts_dir=$(cd "$(dirname "$0")/.." && pwd)
module_dir="$THARN_BIN/../python"
if [ ! -d "$module_dir" ]; then
    echo "skipped: the bench build has no Python module"
    exit 0
fi
work="$THARN_BENCH_WORK/python"
rm -rf "$work"
mkdir -p "$work/game"
PYTHONPATH="$scripts_dir" python3 "$scripts_dir/bench-scene-game.py" "$work/game"

read -r cpp_seconds cpp_pixels < <("$THARN_BIN/peer_read_pixels" "$work/game/game.has" 10)
read -r py_seconds py_pixels < <(PYTHONPATH="$module_dir" /usr/bin/python3 - "$work/game/game.has" 10 <<'PY'
import sys, time
import tharnwick
game, runs = sys.argv[1], int(sys.argv[2])
readers = {"TT": tharnwick.read_tt, "COD": tharnwick.read_cod}
best = 1e9
for _ in range(runs):
    started = time.perf_counter()
    pixels = 0
    for entry in tharnwick.Game(game).entries:
        if entry.kind in readers:
            pixels += readers[entry.kind](entry).pixels.size
        elif entry.kind == "SS":
            pixels += sum(f.pixels.size for s in tharnwick.read_ss(entry).sprites for f in s.frames)
    best = min(best, time.perf_counter() - started)
print(f"{best:.6f} {pixels}")
PY
)
[ "$cpp_pixels" = "$py_pixels" ] || { echo "the two read other pixels: $cpp_pixels, $py_pixels"; exit 1; }
ratio=$(python3 -c "print(f'{$py_seconds / $cpp_seconds:.2f}')")
record_row "tharnwick: every picture entry of 2,000 read to its pixels" "Python" "C++" "$ratio" \
    "$(python3 -c "print(f'{$py_seconds * 1000:.1f} ms')")" "-"
echo "Python / C++ reading every picture's pixels: $ratio (target: at most 1.50)"

scene_us=$(PYTHONPATH="$module_dir" /usr/bin/python3 - "$scripts_dir/../samples/hall.def" <<'PY'
import sys, timeit
import tharnwick
data = open(sys.argv[1], "rb").read()
per_call = min(timeit.repeat(lambda: tharnwick.read_scene(data), number=2000, repeat=5)) / 2000
print(f"{per_call * 1e6:.1f}")
PY
)
record_row "tharnwick.read_scene of a small scene (1.3 KB)" "read_scene" "50 us" \
    "$(python3 -c "print(f'{$scene_us / 50:.2f}')")" "$scene_us us" "-"
echo "read_scene of a small scene: $scene_us us (target: under 50 us)"
