#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a game of scenes for the translation benchmark, and a translation.

Usage: bench-textgame.py HASH-FILE ARCHIVE-DIR SCENES TRANSLATION.csv
Each scene ROOMS/sNNNN.def has 17 hotspots with a name, a verb and a prep
(about 50 texts a scene, 10,000 for 200 scenes; names repeat across scenes
as a game's do). The CSV translates every text.
"""
import struct, sys
hash_path, archive_dir, count, csv_path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
verbs = ["open", "look", "take", "push", "read", "use", "talk to"]
preps = ["with", "through", "from", "on", "under", "in"]
archive = bytearray()
entries = []
rows = ["id,scene,hotspot,field,source,translation"]
for n in range(count):
    lines = ["scenefile v5_00", "", f"scene: s{n:04}", "", 'artbase: "hall"', "",
             "frontscale: 100  backscale: 60", "fronty: 199  backy: 126", "", "rails {", "}", "",
             "depths (126)", "", "hotspots {"]
    for h in range(17):
        texts = {"name": f"thing {(n * 17 + h) % 900}", "verb": verbs[h % 7], "prep": preps[(n + h) % 6]}
        x = 10 + h * 17
        lines.append(f'\t{{ {x}, 20, {x + 15}, 60, name: "{texts["name"]}", verb: "{texts["verb"]}", '
                     f'prep: "{texts["prep"]}",')
        lines.append(f"\t  feet_x: {x + 7}, feet_y: 150, syntax: 1, facing: 0, cursor: 1 }}")
        for field in ("name", "verb", "prep"):
            place = f"ROOMS/s{n:04}.def:hotspot {h + 1}:{field}"
            rows.append(f"{place},ROOMS/s{n:04}.def,{h + 1},{field},{texts[field]},Ü-{texts[field]}")
    lines.append("}")
    data = ("\r\n".join(lines) + "\r\n").encode()
    entries.append(f"s{n:04}.def".encode().ljust(33, b"\0") + bytes([0, 1]) +
                   struct.pack("<iii", len(archive), len(data), n))
    archive += data
with open(f"{archive_dir}/ROOMS.HAG", "wb") as out:
    out.write(archive)
with open(hash_path, "wb") as out:
    out.write(struct.pack("<i", len(entries)))
    out.write(b"".join(entries))
    out.write(b"ROOMS.DAT".ljust(33, b"\0") + bytes([0]))
with open(csv_path, "w", encoding="utf-8", newline="") as out:
    out.write("\r\n".join(rows) + "\r\n")
