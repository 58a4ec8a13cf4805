#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn --version against tiledump without an argument (which prints its
# one-line usage and ends): the start of each as a whole process, the
# loading of its libraries included, timed one run of each in turn.
# Target: tharn at most 2 x tiledump's time.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
work="$THARN_BENCH_WORK/startup"
mkdir -p "$work"
cd "$work"
peak=$(peak_memory_kib "exec '$THARN_BIN/tharn' --version")
python3 "$here/../bench-alternate.py" "${THARN_BENCH_RUNS:-500}" "tharn --version: start against tiledump's" \
    "tharn --version" "tiledump" "$peak" -- "$THARN_BIN/tharn" --version -- "$THARN_BIN/tiledump" \
    >>"$THARN_BENCH_RESULTS"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print $1 ": " $4 " x tiledump (target: at most 2), " $5}'
