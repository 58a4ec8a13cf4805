#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tiledump and layerdump on the 4096 x 4096 pictures of convert.sh, timed
# into a fresh output (no BMP of the name yet) beside cat into a fresh file.
# convert.sh times both writing over their previous output, which the new
# file replaces by a rename. Target: at most 1.25 x cat. cat (coreutils 9)
# copies with copy_file_range, once and in the kernel; a converter, which
# turns the rows around, needs a read and a write of every byte.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
work="$THARN_BENCH_WORK/convert"
[ -f "$work/room.tt" ] && [ -f "$work/layer.cod" ] || bash "$here/convert.sh"
cd "$work"
compare_with_peer "tiledump: 4096 x 4096 TT into a fresh file" tiledump \
    "exec '$THARN_BIN/tiledump' room.tt > /dev/null" cat "exec cat room.tt > copy.tt" "rm -f room.bmp copy.tt"
compare_with_peer "layerdump: 4096 x 4096 COD into a fresh file" layerdump \
    "exec '$THARN_BIN/layerdump' layer.cod > /dev/null" cat "exec cat layer.cod > copy.cod" "rm -f layer.bmp copy.cod"
tail -n 2 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print $1 ": " $4 " x cat (target: at most 1.25), peak memory " $6}'
