#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# spritedump on one SS file of 10,000 frames of 32 x 32 pixels, against the
# floor of creating that many files: split cutting one input into 10,000
# files of the size of one frame's BMP. Target: spritedump within 2 x split.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
source "$(dirname "$0")/../bench-lib.sh"

frames=10000
bmp_size=$((1078 + 32 * 32))  # headers and palette, 32 rows of 32 bytes
work="$THARN_BENCH_WORK/sprite"
rm -rf "$work"
mkdir -p "$work/ss" "$work/split"

# A palette block and one sprite block; each frame's rows are a literal of
# 16 bytes and a run of 16 pixels.
python3 - "$work/ss/walk.ss" "$frames" <<'PY'
import struct, sys
path, frames = sys.argv[1], int(sys.argv[2])
palette = struct.pack("<i", 256) + b"".join(bytes((i % 64, (i * 3) % 64, (i * 7) % 64, i)) for i in range(256))
packed = b"".join(bytes((0, 16)) + bytes((row + x) % 256 for x in range(16)) + bytes((16, row)) for row in range(32))
frame = bytes(16) + struct.pack("<ii", 32, 32) + bytes(36) + packed
table = b"".join(struct.pack("<i", i * len(frame)) for i in range(frames))
sprite_header = bytes(44) + struct.pack("<i", frames)
size = 8 + len(sprite_header) + len(table) + frames * len(frame)
with open(path, "wb") as out:
    out.write(b"SS4M" + bytes(4))
    out.write(b"LAP " + struct.pack("<i", 8 + len(palette)) + palette)
    out.write(b"SS  " + struct.pack("<i", size) + sprite_header + table + frame * frames)
PY
head -c $((frames * bmp_size)) /dev/urandom >"$work/split/input"

compare_with_peer "spritedump: 10,000 frames of 32 x 32" spritedump \
    "cd '$work/ss' && exec '$THARN_BIN/spritedump' walk.ss >/dev/null" \
    split "cd '$work/split' && exec split -b $bmp_size -a 4 -d input part" \
    "find '$work/ss' -name '*.bmp' -delete; find '$work/split' -name 'part*' -delete"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "spritedump / split: " $4 " (target: at most 2.00)"}'
