#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hagunpack against GNU tar -xf of the same tree, beyond hag.sh's fresh
# folder: 2,000 files (256 MiB) written over the tree a previous run left, as
# a user re-running the command does; and 1,000 / 10,000 / 50,000 entries of
# 16 bytes each into fresh folders. Target: at most 0.9 x tar in every row.
# Before each run into a fresh folder the removal of the last run's files is
# synced, so that its deferred work is not timed with the next run.
# Then the system calls per entry of both (strace -c, 10,000 entries).
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
generator="$here/../bench-hagset.py"
work="$THARN_BENCH_WORK/hag-speed"
mkdir -p "$work"
cd "$work"

# Writes SET/t.has, SET/arc/*.HAG and SET/tree.tar (the tree hagunpack makes).
make_set() {
    local set=$1
    shift
    rm -rf "$set" && mkdir -p "$set/arc" "$set/tree"
    python3 "$generator" "$set/t.has" "$set/arc" "$@"
    (cd "$set/tree" && "$THARN_BIN/hagunpack" ../t.has ../arc >/dev/null)
    tar -cf "$set/tree.tar" -C "$set/tree" .
}

if [ ! -f sets.stamp ]; then
    # shellcheck disable=SC2046
    make_set big $(python3 -c '
import random
random.seed(5)
sizes = [random.randint(1024, 255 * 1024) for _ in range(2000)]
scale = 256 * 1024 * 1024 / sum(sizes)
print(" ".join(f"{n % 4}:{int(s * scale)}" for n, s in enumerate(sizes)))')
    for count in 1000 10000 50000; do
        # shellcheck disable=SC2046
        make_set "small$count" $(python3 -c "print(' '.join(['0:16'] * $count))")
    done
    touch sets.stamp
fi

# Over an existing tree: each command writes over what its previous run left.
rm -rf over-ours over-tar && mkdir over-ours over-tar
(cd over-ours && "$THARN_BIN/hagunpack" ../big/t.has ../big/arc >/dev/null)
(cd over-tar && tar -xf ../big/tree.tar)
compare_with_peer "hagunpack: 2,000 files (256 MiB) over an existing tree" hagunpack \
    "cd over-ours && exec '$THARN_BIN/hagunpack' ../big/t.has ../big/arc >/dev/null" \
    "tar -xf" "cd over-tar && exec tar -xf ../big/tree.tar"
diff -r big/tree over-ours >/dev/null && echo "hagunpack's tree over the old one equals the tar file's tree"

for count in 1000 10000 50000; do
    THARN_BENCH_RUNS=${THARN_BENCH_RUNS:-10} compare_with_peer \
        "hagunpack: $count entries of 16 bytes into a fresh folder" hagunpack \
        "cd out && exec '$THARN_BIN/hagunpack' ../small$count/t.has ../small$count/arc >/dev/null" \
        "tar -xf" "cd out && exec tar -xf ../small$count/tree.tar" 'rm -rf out && mkdir out && sync'
done
tail -n 4 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print $1 ": " $4 " x tar (target: at most 0.90)"}'

# System calls per entry, into a fresh folder.
if ! command -v strace >/dev/null; then
    echo "strace is not installed: no count of system calls"
    exit 0
fi
for program in hagunpack tar; do
    rm -rf out && mkdir out
    if [ "$program" = hagunpack ]; then
        (cd out && strace -c -o ../strace.txt "$THARN_BIN/hagunpack" ../small10000/t.has ../small10000/arc >/dev/null)
    else
        (cd out && strace -c -o ../strace.txt tar -xf ../small10000/tree.tar)
    fi
    awk -v program="$program" '$NF ~ /^[a-z_0-9]+$/ && $NF != "total" && $4 ~ /^[0-9]+$/ && $4 >= 9000 {
        calls += $4; list = list sprintf(" %s %.1f", $NF, $4 / 10000) }
        END { printf "%s: %.1f system calls an entry:%s\n", program, calls / 10000, list }' strace.txt
done
rm -rf out strace.txt
