#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn mod check of 20 mods of 20 entries each on a generated game of 20
# scenes and 20 pictures (the sample's hall.def and hall.tt): every entry is
# changed by ten mods, each in its own hotspot key or pixels, so that every
# pair that shares an entry is merged to be checked (exit status 2).
# Target: under 0.2 s. The peer: tharn mod apply --dry-run of one of the
# mods, the cost of reading a mod and checking it against the game.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
work="$THARN_BENCH_WORK/modcheck"
mkdir -p "$work"
cd "$work"

if [ ! -f set.stamp ]; then
    rm -rf set changed ./*.thmod && mkdir -p set changed
    python3 - "$THARN_ROOT/samples" <<'PYTHON'
import os, struct, sys
samples = sys.argv[1]
scene = open(f"{samples}/hall.def", "rb").read()
picture = open(f"{samples}/hall.tt", "rb").read()
entries, data = [], b""
names = [f"scene{n:02}.def" for n in range(20)] + [f"picture{n:02}.tt" for n in range(20)]
for number, name in enumerate(names):
    body = scene if name.endswith(".def") else picture
    entries.append(name.encode().ljust(33, b"\0") + bytes([0, 1]) + struct.pack("<iii", len(data), len(body), number))
    data += body
open("set/ROOMS.HAG", "wb").write(data)
with open("set/t.has", "wb") as out:
    out.write(struct.pack("<i", len(entries)) + b"".join(entries) + b"ROOMS.HAG".ljust(33, b"\0") + bytes([0]))
# Mod k changes scenes and pictures k .. k + 9 (mod 20): in each scene one
# key of hotspot k % 8 (verb, prep or cursor by k // 8), in each picture a
# 4 x 4 block of its own in the first tile.
keys = [(b'verb: "', b'verb: "v%d'), (b'prep: "', b'prep: "p%d'), (b'cursor: ', b'cursor: 1%d')]
for k in range(20):
    folder = f"changed/m{k:02}/ROOMS"
    os.makedirs(folder)
    for j in range(10):
        n = (k + j) % 20
        lines = scene.split(b"\n")
        hotspot = [i for i, line in enumerate(lines) if line.startswith(b"\t{")][k % 8]
        key, value = keys[k // 8]
        for i in (hotspot, hotspot + 1):
            if key in lines[i]:
                lines[i] = lines[i].replace(key, value % k, 1)
                break
        open(f"{folder}/scene{n:02}.def", "wb").write(b"\n".join(lines))
        changed = bytearray(picture)
        for y in range(4):
            for x in range(4):
                changed[1056 + (10 + y) * 96 + (k * 4 + x)] = 200 + k
        open(f"{folder}/picture{n:02}.tt", "wb").write(changed)
PYTHON
    for k in $(seq -w 0 19); do
        "$THARN_BIN/tharn" mod make set/t.has set "changed/m$k" -o "m$k.thmod" -q
    done
    touch set.stamp
fi
mods=$(ls m??.thmod | tr '\n' ' ')
set +e
"$THARN_BIN/tharn" mod check $mods set/t.has set -q
status=$?
set -e
[ "$status" = 2 ] || { echo "tharn mod check: exit status $status, not 2" >&2; exit 1; }

json=$(mktemp)
hyperfine --warmup 3 --runs "${THARN_BENCH_RUNS:-30}" --ignore-failure --export-json "$json" \
    -n "tharn mod check" -n "tharn mod apply --dry-run" \
    "'$THARN_BIN/tharn' mod check $mods set/t.has set -q" \
    "'$THARN_BIN/tharn' mod apply m00.thmod set/t.has set --dry-run -q"
# shellcheck disable=SC2086
peak=$(peak_memory_kib "exec '$THARN_BIN/tharn' mod check $mods set/t.has set -q")
python3 - "$json" "$peak" >>"$THARN_BENCH_RESULTS" <<'PYTHON'
import json, sys
path, peak = sys.argv[1:]
medians = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
check, peer = medians["tharn mod check"], medians["tharn mod apply --dry-run"]
print("\t".join(["tharn mod check: 20 mods of 20 entries each (target: under 0.2 s)", "tharn mod check",
                 "tharn mod apply --dry-run (one mod)", f"{check / peer:.2f}", f"{check * 1000:.1f} ms",
                 f"{int(peak) / 1024:.1f} MiB"]))
PYTHON
rm -f "$json"
tail -n 1 "$THARN_BENCH_RESULTS" | awk -F'\t' '{print $1 ": " $5 ", " $6}'
