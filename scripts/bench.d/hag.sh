#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hagunpack against GNU tar: extracting a set of 2,000 files (about 256 MiB)
# from its HAG archives, and tar -xf of a tar file holding the same tree, in
# one hyperfine run (target: hagunpack at most 1.2 times tar's time). Then the
# peak memory of extracting one entry of 1 GiB (target: under 8 MiB).
set -euo pipefail
: "${THARN_BIN:?}" "${THARN_BENCH_WORK:?}"
work="$THARN_BENCH_WORK/hag"
mkdir -p "$work"
cd "$work"

# Writes a hash file and its archives. Arguments: hash file, archive
# directory, then one "archive-number:file-size" per entry. File data is a
# cheap pattern that differs from file to file.
generate_set() {
    python3 - "$@" <<'PYTHON'
import struct, sys
hash_path, archive_dir, specs = sys.argv[1], sys.argv[2], sys.argv[3:]
names = ["GFX.DAT", "SND.DAT", "MAP.DAT", "TXT.DAT"]
chunk = bytes((k * 7 + k // 251) & 0xFF for k in range(1 << 20))
archives = [open(f"{archive_dir}/{name.split('.')[0]}.HAG", "wb") for name in names]
offsets = [0] * len(names)
entries = []
for number, spec in enumerate(specs):
    sct, size = (int(part) for part in spec.split(":"))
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
    specs=$(python3 -c '
import random
random.seed(5)
sizes = [random.randint(1024, 255 * 1024) for _ in range(2000)]
scale = 256 * 1024 * 1024 / sum(sizes)
print(" ".join(f"{n % 4}:{int(s * scale)}" for n, s in enumerate(sizes)))')
    # shellcheck disable=SC2086
    generate_set set/t.has set/arc $specs
    rm -rf set/tree && mkdir set/tree
    (cd set/tree && "$THARN_BIN/hagunpack" ../t.has ../arc >/dev/null)
    tar -cf set/tree.tar -C set/tree .
    touch set.stamp
fi
printf 'set: %s files, %s bytes\n' "$(find set/tree -type f | wc -l)" "$(du -sb set/tree | cut -f1)"

hyperfine --warmup 2 --runs 10 --export-json hag-times.json \
    --prepare 'rm -rf out && mkdir out' \
    -n hagunpack "cd out && '$THARN_BIN/hagunpack' ../set/t.has ../set/arc >/dev/null" \
    -n 'tar -xf' 'cd out && tar -xf ../set/tree.tar'
rm -rf out && mkdir out
(cd out && "$THARN_BIN/hagunpack" ../set/t.has ../set/arc >/dev/null)
diff -r set/tree out >/dev/null && echo "hagunpack's tree equals the tar file's tree"
rm -rf out
python3 - <<'PYTHON'
import json
runs = {r["command"]: r["mean"] for r in json.load(open("hag-times.json"))["results"]}
ratio = runs["hagunpack"] / runs["tar -xf"]
print(f"hagunpack / tar -xf: {ratio:.2f} (target: at most 1.20)")
PYTHON

# One entry of 1 GiB; peak memory from GNU time (its own process is small,
# unlike a forked interpreter, whose pages would count as the child's).
rm -rf big && mkdir -p big/arc big/out
generate_set big/t.has big/arc 0:1073741824
(cd big/out && /usr/bin/time -v "$THARN_BIN/hagunpack" ../t.has ../arc 2>../time.txt >/dev/null)
seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' big/time.txt)
peak_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' big/time.txt)
printf '1 GiB entry: %s (m:ss), peak memory %s KiB (target: under 8192 KiB)\n' "$seconds" "$peak_kib"
cmp -n 1073741824 big/arc/GFX.HAG big/out/GFX/dir0_file00000.bin && echo "1 GiB entry copied exactly"
rm -rf big
