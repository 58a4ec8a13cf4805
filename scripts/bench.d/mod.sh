#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn mod on a generated game of 2,000 entries (256 MiB): making a mod of
# 200 changed entries, and applying it with -o and in place, each against
# cp of the 200 changed files. Then the size of a mod that changes a
# 10 x 10 rectangle of a 640 x 480 TT (bench_mod's report; target: under
# 1 KB).
set -euo pipefail
: "${THARN_BIN:?}" "${THARN_BENCH_WORK:?}"
source "$(dirname "$0")/../bench-lib.sh"
work="$THARN_BENCH_WORK/mod"
mkdir -p "$work"
cd "$work"

if [ ! -f set.stamp ]; then
    rm -rf set && mkdir -p set/arc
    layouts=$(python3 -c '
import random
random.seed(5)
sizes = [random.randint(1024, 255 * 1024) for _ in range(2000)]
scale = 256 * 1024 * 1024 / sum(sizes)
print(" ".join(f"{n % 4}:{int(s * scale)}" for n, s in enumerate(sizes)))')
    # shellcheck disable=SC2086
    python3 "$THARN_ROOT/scripts/bench-hagset.py" set/t.has set/arc $layouts
    # Every tenth entry, with 64 bytes in its middle changed, laid out as
    # tharn hag extract lays it out.
    rm -rf set/changed && mkdir set/changed
    patterns=$(python3 -c 'print(" ".join(f"dir{n % 20}/file{n:05}.bin" for n in range(0, 2000, 10)))')
    # shellcheck disable=SC2086
    "$THARN_BIN/tharn" hag extract -q set/t.has set/arc -C set/changed $patterns >/dev/null
    find set/changed -type f -print0 | xargs -0 python3 -c '
import sys
for path in sys.argv[1:]:
    data = bytearray(open(path, "rb").read())
    middle = len(data) // 2
    for k in range(middle, min(middle + 64, len(data))):
        data[k] ^= 0x5A
    open(path, "wb").write(data)'
    touch set.stamp
fi
printf 'changed: %s files, %s bytes\n' "$(find set/changed -type f | wc -l)" "$(du -sb set/changed | cut -f1)"

compare_with_peer "tharn mod make: 200 changed entries of 2,000 (256 MiB)" "tharn mod make" \
    "exec '$THARN_BIN/tharn' mod make set/t.has set/arc set/changed -o made.thmod >/dev/null" \
    "cp -r" "exec cp -r set/changed copied" 'rm -rf made.thmod copied'
"$THARN_BIN/tharn" mod make set/t.has set/arc set/changed -o set.thmod
compare_with_peer "tharn mod apply -o: 200 entries of 256 MiB" "tharn mod apply -o" \
    "exec '$THARN_BIN/tharn' mod apply set.thmod set/t.has set/arc -o applied >/dev/null" \
    "cp -r" "exec cp -r set/changed copied" 'rm -rf applied copied'
# In place on a copy of the set, put back before each run: the hash file
# copied, each archive cut back to its size.
rm -rf inplace && mkdir inplace && cp -r set/arc inplace/arc && cp set/t.has inplace/
restore="cp set/t.has inplace/t.has"
for archive in set/arc/*.HAG; do
    restore+=" && truncate -s $(stat -c %s "$archive") inplace/arc/$(basename "$archive")"
done
THARN_BENCH_RUNS=10 compare_with_peer "tharn mod apply --in-place: 200 entries of 256 MiB" "tharn mod apply --in-place" \
    "exec '$THARN_BIN/tharn' mod apply set.thmod inplace/t.has inplace/arc --in-place >/dev/null" \
    "cp + sync" "cp -r set/changed copied && exec sync" "rm -rf copied && $restore"
rm -rf inplace applied copied made.thmod

report="$THARN_BENCH_WORK/bench_mod.json"
if [ -f "$report" ]; then
    python3 - "$report" >>"$THARN_BENCH_RESULTS" <<'PYTHON'
import json, sys
runs = [run for run in json.load(open(sys.argv[1]))["benchmarks"]
        if run["run_name"] == "BM_MakeTenByTenMod" and run.get("aggregate_name") == "median"]
run = runs[0]
package, tt = int(run["package_bytes"]), int(run["tt_bytes"])
print("\t".join([f"tharn mod: a 10 x 10 rectangle of a 640 x 480 TT: {package} bytes (target: under 1024)",
                 "mod package", "the TT file", f"{package / tt:.4f}", f"{run['real_time']:.1f} ms", "-"]))
PYTHON
    tail -n 1 "$THARN_BENCH_RESULTS" | cut -f1
fi
