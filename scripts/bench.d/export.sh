#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn export of a 4096 x 4096 TT against ImageMagick writing the same
# 8-bit pixels as a PNG at its defaults (target: at most 0.3 times its time,
# a file at most 1.1 times its file), and tharn export -j 4 against -j 1 on
# 200 TTs of 640 x 480 (target: at least 3 times faster, on 4 or more cores).
set -euo pipefail

: "${THARN_BIN:?set by scripts/bench}"
: "${THARN_BENCH_WORK:?set by scripts/bench}"
source "$(dirname "$0")/../bench-lib.sh"
scripts_dir=$(cd "$(dirname "$0")/.." && pwd)
work="$THARN_BENCH_WORK/export"
rm -rf "$work"
mkdir -p "$work/many"
cd "$work"

# Pictures as a game has them (scripts/bench_pictures.py).
PYTHONPATH="$scripts_dir" python3 - <<'PY'
from bench_pictures import picture, tt

big = picture(4096, 4096, 4096)
open("room.gray", "wb").write(big)
open("room.tt", "wb").write(tt(4096, 4096, big, 1))
small = picture(640, 480, 640)
for n in range(200):
    open(f"many/room{n:03}.tt", "wb").write(tt(640, 480, small, n))
PY

compare_with_peer "tharn export: 4096 x 4096 TT to PNG against ImageMagick" "tharn export" \
    "exec '$THARN_BIN/tharn' export -q -o out room.tt" "ImageMagick convert" \
    "exec convert -size 4096x4096 -depth 8 gray:room.gray magick.png"
tharn_bytes=$(stat -c %s out/room.png)
magick_bytes=$(stat -c %s magick.png)
record_row "tharn export: PNG file size against ImageMagick's" "tharn export" "ImageMagick convert" \
    "$(python3 -c "print(f'{$tharn_bytes / $magick_bytes:.2f}')")" "$tharn_bytes bytes" "($magick_bytes bytes)"

compare_with_peer "tharn export: 200 TTs of 640 x 480, -j 4 against -j 1 ($(nproc) cores)" "tharn export -j 4" \
    "exec '$THARN_BIN/tharn' export -q -j 4 -o out-j4 many/*.tt" "tharn export -j 1" \
    "exec '$THARN_BIN/tharn' export -q -j 1 -o out-j1 many/*.tt"

tail -n 3 "$THARN_BENCH_RESULTS" | awk -F'\t' '{ printf "%s: %s\n", $1, $4 }'
echo "targets: time at most 0.3 x ImageMagick's, file at most 1.1 x its file, -j 4 at most 0.33 x -j 1"
