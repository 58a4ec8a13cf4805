#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tiledump and layerdump on a 4096 x 4096 picture each, timed as whole
# processes beside `cat IN > OUT` of the same input, and their peak memory.
# Targets: at most 1.5 times cat's time; peak memory at most twice the
# picture's bytes plus 16 MiB. Exit status 1 when a target is missed.
set -euo pipefail

: "${THARN_BIN:?set by scripts/bench}"
: "${THARN_BENCH_WORK:?set by scripts/bench}"
work="$THARN_BENCH_WORK/convert"
mkdir -p "$work"
cd "$work"

# A TT file of 64 x 64 tiles of 64 x 64 pixels and a COD file of the same
# size, both of pseudo-random pixels (fixed seed, so every run is the same).
python3 - <<'PY'
import random, struct
random.seed(4096)
side, tile = 4096, 64
pixels = random.randbytes(side * side)
palette = bytes(random.randrange(64) for _ in range(1024))
header = struct.pack("<4s7i", b"  TT", 0, side, side, side // tile, side // tile, tile, tile)
with open("room.tt", "wb") as out:
    out.write(header + palette + pixels)
with open("layer.cod", "wb") as out:
    out.write(struct.pack("<HH", side, side) + pixels)
PY

picture_bytes=$((4096 * 4096))
memory_limit_kib=$(((2 * picture_bytes + 16 * 1024 * 1024) / 1024))

hyperfine --warmup 5 --min-runs 50 --export-json times.json \
    --command-name "cat room.tt" "cat room.tt > copy.tt" \
    --command-name "tiledump" "$THARN_BIN/tiledump room.tt > /dev/null" \
    --command-name "cat layer.cod" "cat layer.cod > copy.cod" \
    --command-name "layerdump" "$THARN_BIN/layerdump layer.cod > /dev/null"

peak_kib() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
tiledump_kib=$(peak_kib "$THARN_BIN/tiledump" room.tt)
layerdump_kib=$(peak_kib "$THARN_BIN/layerdump" layer.cod)

python3 - "$tiledump_kib" "$layerdump_kib" "$memory_limit_kib" <<'PY'
import json, sys
tiledump_kib, layerdump_kib, limit_kib = map(int, sys.argv[1:])
# Medians: the machine may be busy, and a median shrugs off the odd slow run.
medians = {r["command"]: r["median"] for r in json.load(open("times.json"))["results"]}
failed = False
for program, baseline, peak in (("tiledump", "cat room.tt", tiledump_kib), ("layerdump", "cat layer.cod", layerdump_kib)):
    ratio = medians[program] / medians[baseline]
    time_ok, memory_ok = ratio <= 1.5, peak <= limit_kib
    failed |= not (time_ok and memory_ok)
    print(f"{program}: {medians[program] * 1000:.1f} ms, {ratio:.2f} x cat ({medians[baseline] * 1000:.1f} ms), "
          f"median, target 1.5 x: {'met' if time_ok else 'MISSED'}; peak memory {peak / 1024:.1f} MiB, "
          f"limit {limit_kib / 1024:.0f} MiB: {'met' if memory_ok else 'MISSED'}")
sys.exit(1 if failed else 0)
PY
