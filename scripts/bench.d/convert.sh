#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tiledump and layerdump on a 4096 x 4096 picture each, timed as whole
# processes beside `cat IN > OUT` of the same input, and their peak memory.
# Targets: at most 1.5 times cat's time; peak memory at most twice the
# picture's bytes plus 16 MiB. Also against ImageMagick making the same BMP.
set -euo pipefail

: "${THARN_BIN:?set by scripts/bench}"
: "${THARN_BENCH_WORK:?set by scripts/bench}"
source "$(dirname "$0")/../bench-lib.sh"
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

compare_with_peer "tiledump: 4096 x 4096 TT, 64 x 64 tiles" tiledump \
    "exec '$THARN_BIN/tiledump' room.tt > /dev/null" cat "exec cat room.tt > copy.tt"
compare_with_peer "layerdump: 4096 x 4096 COD" layerdump \
    "exec '$THARN_BIN/layerdump' layer.cod > /dev/null" cat "exec cat layer.cod > copy.cod"
# The tool a user would reach for otherwise: ImageMagick turning the same
# raw 8-bit pixels into an uncompressed 8-bit BMP.
tail -c $picture_bytes layer.cod > layer.gray
compare_with_peer "layerdump: 4096 x 4096 COD against ImageMagick" layerdump \
    "exec '$THARN_BIN/layerdump' layer.cod > /dev/null" "ImageMagick convert" \
    "exec convert -size 4096x4096 -depth 8 gray:layer.gray -type Palette -compress None BMP3:magick.bmp"

tail -n 3 "$THARN_BENCH_RESULTS" | awk -F'\t' -v limit="$memory_limit_kib" '{
    split($6, memory, " ")
    printf "%s: %s x %s (target 1.5 x for cat), peak memory %s (limit %.0f MiB)\n", $2, $4, $3, $6, limit / 1024
}'
