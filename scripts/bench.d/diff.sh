#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn diff of a generated game of 2,000 entries (256 MiB) against a copy
# of it in which 200 entries have 64 bytes in their middle changed, against
# cat of both sets' archives (reading every byte once; target: under 1 s).
set -euo pipefail
: "${THARN_BIN:?}" "${THARN_BENCH_WORK:?}"
source "$(dirname "$0")/../bench-lib.sh"
work="$THARN_BENCH_WORK/diff"
mkdir -p "$work"
cd "$work"

if [ ! -f set.stamp ]; then
    rm -rf set copy && mkdir -p set/arc
    layouts=$(python3 -c '
import random
random.seed(5)
sizes = [random.randint(1024, 255 * 1024) for _ in range(2000)]
scale = 256 * 1024 * 1024 / sum(sizes)
print(" ".join(f"{n % 4}:{int(s * scale)}" for n, s in enumerate(sizes)))')
    # shellcheck disable=SC2086
    python3 "$THARN_ROOT/scripts/bench-hagset.py" set/t.has set/arc $layouts
    cp -r set copy
    # Every tenth entry of the copy, changed where it lies in its archive.
    python3 - <<'PYTHON'
import struct
hash_bytes = open("copy/t.has", "rb").read()
count = struct.unpack_from("<i", hash_bytes, 0)[0]
names = ["GFX", "SND", "MAP", "TXT"]
archives = {n: bytearray(open(f"copy/arc/{names[n]}.HAG", "rb").read()) for n in range(4)}
for number in range(0, count, 10):
    record = 4 + number * 47
    sct = hash_bytes[record + 33]
    offset, size = struct.unpack_from("<ii", hash_bytes, record + 35)
    middle = offset + size // 2
    for k in range(middle, min(middle + 64, offset + size)):
        archives[sct][k] ^= 0x5A
for n, data in archives.items():
    open(f"copy/arc/{names[n]}.HAG", "wb").write(data)
PYTHON
    touch set.stamp
fi
printf 'changed: %s entries\n' "$("$THARN_BIN/tharn" diff set/t.has copy/t.has --archives-a set/arc --archives-b copy/arc | wc -l)"

# tharn diff ends with status 1 when it finds differences, which hyperfine
# would take for a failure: the run goes through a shell that checks it.
compare_with_peer "tharn diff: 200 changed entries of 2,000 (256 MiB; target: under 1 s)" "tharn diff" \
    "exec bash -c '\"$THARN_BIN/tharn\" diff set/t.has copy/t.has --archives-a set/arc --archives-b copy/arc >/dev/null; test \$? = 1'" \
    "cat" "exec cat set/arc/GFX.HAG set/arc/SND.HAG set/arc/MAP.HAG set/arc/TXT.HAG copy/arc/GFX.HAG copy/arc/SND.HAG copy/arc/MAP.HAG copy/arc/TXT.HAG >/dev/null"
