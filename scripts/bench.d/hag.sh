#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hagunpack against GNU tar: extracting a set of 2,000 files (about 256 MiB)
# from its HAG archives, and tar -xf of a tar file holding the same tree, in
# one hyperfine run (target: hagunpack at most 1.2 times tar's time). Then
# tharn hag extract and replace on the same set. Then the peak memory of
# extracting one entry of 1 GiB (target: under 8 MiB).
set -euo pipefail
: "${THARN_BIN:?}" "${THARN_BENCH_WORK:?}"
source "$(dirname "$0")/../bench-lib.sh"
work="$THARN_BENCH_WORK/hag"
mkdir -p "$work"
cd "$work"

# Writes a hash file and its archives. Arguments: hash file, archive
# directory, then one "archive-number:file-size" per entry. File data is a
# cheap pattern that differs from file to file.
generate_set() {
    python3 - "$@" <<'PYTHON'
import struct, sys
hash_path, archive_dir, layouts = sys.argv[1], sys.argv[2], sys.argv[3:]
names = ["GFX.DAT", "SND.DAT", "MAP.DAT", "TXT.DAT"]
chunk = bytes((k * 7 + k // 251) & 0xFF for k in range(1 << 20))
archives = [open(f"{archive_dir}/{name.split('.')[0]}.HAG", "wb") for name in names]
offsets = [0] * len(names)
entries = []
for number, entry_layout in enumerate(layouts):
    sct, size = (int(part) for part in entry_layout.split(":"))
    name = f"dir{number % 20}/file{number:05}.bin".encode()
    entries.append(name.ljust(33, b"\0") + bytes([sct, 1]) + struct.pack("<iii", offsets[sct], size, number))
    left, shift = size, number % 4096
    while left > 0:
        piece = chunk[shift:shift + min(left, len(chunk) - shift)]
        archives[sct].write(piece)
        left -= len(piece)
        shift = 0
    offsets[sct] += size
for archive in archives:
    archive.close()
with open(hash_path, "wb") as out:
    out.write(struct.pack("<i", len(entries)))
    out.write(b"".join(entries))
    for number, name in enumerate(names):
        out.write(name.encode().ljust(33, b"\0") + bytes([number]))
PYTHON
}

# 2,000 files of 1 KiB to 255 KiB (a fixed spread, 256 MiB in all), over four archives.
if [ ! -f set.stamp ]; then
    rm -rf set && mkdir -p set/arc
    layouts=$(python3 -c '
import random
random.seed(5)
sizes = [random.randint(1024, 255 * 1024) for _ in range(2000)]
scale = 256 * 1024 * 1024 / sum(sizes)
print(" ".join(f"{n % 4}:{int(s * scale)}" for n, s in enumerate(sizes)))')
    # shellcheck disable=SC2086
    generate_set set/t.has set/arc $layouts
    rm -rf set/tree && mkdir set/tree
    (cd set/tree && "$THARN_BIN/hagunpack" ../t.has ../arc >/dev/null)
    tar -cf set/tree.tar -C set/tree .
    touch set.stamp
fi
printf 'set: %s files, %s bytes\n' "$(find set/tree -type f | wc -l)" "$(du -sb set/tree | cut -f1)"

compare_with_peer "hagunpack: extract 2,000 files (256 MiB)" hagunpack \
    "cd out && exec '$THARN_BIN/hagunpack' ../set/t.has ../set/arc >/dev/null" \
    "tar -xf" "cd out && exec tar -xf ../set/tree.tar" 'rm -rf out && mkdir out'
rm -rf out && mkdir out
(cd out && "$THARN_BIN/hagunpack" ../set/t.has ../set/arc >/dev/null)
diff -r set/tree out >/dev/null && echo "hagunpack's tree equals the tar file's tree"
rm -rf out
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "hagunpack / tar -xf: " $4 " (target: at most 1.20)"}'

# tharn hag extract writes the stored names' folders (dir0/file00000.bin),
# so tar gets a tar file of that tree. Into a fresh folder, then over the
# tree it made (every file unlinked and created anew); target: at most 0.9
# times tar's time in both.
if [ ! -f set/tharn-tree.tar ]; then
    rm -rf set/tharn-tree && mkdir set/tharn-tree
    "$THARN_BIN/tharn" hag extract -q set/t.has set/arc -C set/tharn-tree >/dev/null
    tar -cf set/tharn-tree.tar -C set/tharn-tree .
fi
compare_with_peer "tharn hag extract: 2,000 files (256 MiB), fresh folder" "tharn hag extract" \
    "exec '$THARN_BIN/tharn' hag extract -q set/t.has set/arc -C out >/dev/null" \
    "tar -xf" "cd out && exec tar -xf ../set/tharn-tree.tar" 'rm -rf out && mkdir out'
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "tharn hag extract / tar -xf (fresh): " $4 " (target: at most 0.90)"}'
rm -rf out && mkdir out
"$THARN_BIN/tharn" hag extract -q set/t.has set/arc -C out >/dev/null
diff -r set/tharn-tree out >/dev/null && echo "tharn hag extract's tree equals the tar file's tree"
compare_with_peer "tharn hag extract: 2,000 files (256 MiB), over the tree" "tharn hag extract" \
    "exec '$THARN_BIN/tharn' hag extract -q set/t.has set/arc -C out >/dev/null" \
    "tar -xf" "cd out && exec tar -xf ../set/tharn-tree.tar"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "tharn hag extract / tar -xf (over): " $4 " (target: at most 0.90)"}'
rm -rf out

# Replacing one 1 MiB entry of that set. With -o against cp -r of the set
# (target: at most 1.2 times); with --in-place, on a copy that grows by 1 MiB
# a run, against writing the 1 MiB and the hash file with cp and sync
# (target: at most 2 times, whatever the set's size).
head -c 1048576 /dev/urandom >one.bin
compare_with_peer "tharn hag replace -o: one 1 MiB entry of 256 MiB" "tharn hag replace -o" \
    "exec '$THARN_BIN/tharn' hag replace -q set/t.has set/arc -o newset dir0/file00000.bin=one.bin >/dev/null" \
    "cp -r" "cp -r set/arc cpset && exec cp set/t.has cpset/" 'rm -rf newset cpset'
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "tharn hag replace -o / cp -r: " $4 " (target: at most 1.20)"}'
rm -rf newset cpset inplace && mkdir -p inplace cpsync
cp -r set/arc inplace/arc && cp set/t.has inplace/
compare_with_peer "tharn hag replace --in-place: one 1 MiB entry of 256 MiB" "tharn hag replace --in-place" \
    "exec '$THARN_BIN/tharn' hag replace -q inplace/t.has inplace/arc --in-place dir0/file00000.bin=one.bin >/dev/null" \
    "cp + sync" "cp one.bin cpsync/one.bin && cp set/t.has cpsync/t.has && exec sync cpsync/one.bin cpsync/t.has"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "tharn hag replace --in-place / cp + sync: " $4 " (target: at most 2.00)"}'
rm -rf inplace cpsync one.bin

# One entry of 1 GiB against cat of the same bytes; the recorded peak memory
# is hagunpack's own (target: under 8 MiB).
rm -rf big && mkdir -p big/arc big/out
generate_set big/t.has big/arc 0:1073741824
THARN_BENCH_RUNS=5 compare_with_peer "hagunpack: one 1 GiB entry" hagunpack \
    "cd big/out && exec '$THARN_BIN/hagunpack' ../t.has ../arc >/dev/null" \
    cat "exec cat big/arc/GFX.HAG > big/copy.bin" 'rm -rf big/out big/copy.bin && mkdir big/out'
(cd big/out && "$THARN_BIN/hagunpack" ../t.has ../arc >/dev/null)
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print "1 GiB entry: peak memory " $6 " (target: under 8 MiB)"}'
cmp -n 1073741824 big/arc/GFX.HAG big/out/GFX/dir0_file00000.bin && echo "1 GiB entry copied exactly"
rm -rf big
