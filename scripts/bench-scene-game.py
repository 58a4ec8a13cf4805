# SPDX-License-Identifier: MIT
# Writes the generated game of 2,000 entries into the folder it is given:
# 200 scenes with their 640 x 480 backgrounds and walk layers, and 1,400
# other files, in four archives. tharn game export's benchmark exports it
# (bench.d/game-export.sh) and the Python module's reads it (bench.d/python.sh).
import struct, sys
from bench_pictures import picture, tt

folder = sys.argv[1]
archives = ["ROOMS.HAG", "ART.HAG", "WALK.HAG", "DATA.HAG"]
contents = [bytearray() for _ in archives]
entries = []

def add(name, archive, data):
    offset = len(contents[archive])
    contents[archive] += data
    entries.append(name.encode().ljust(33, b"\0") + bytes([archive, 1]) +
                   struct.pack("<iii", offset, len(data), len(entries)))

def scene(n):
    lines = ["scenefile v5_00", f"scene: room{n:03}", f'artbase: "art\\\\room{n:03}"',
             "frontscale: 100  backscale: 60", "fronty: 470  backy: 300",
             "rails { (10, 470) (200, 400) (420, 380) (630, 460) }", "depths (300, 380)", "hotspots {"]
    for h in range(12):
        x, y = 20 + h * 50, 40 + (h % 4) * 90
        lines.append(f'  {{ {x}, {y}, {x + 40}, {y + 60}, name: "thing {h}", verb: "look", prep: "at", '
                     f'feet_x: {x + 20}, feet_y: {y + 80}, syntax: 0, facing: {h}, cursor: 1 }}')
    lines.append("}")
    return ("\r\n".join(lines) + "\r\n").encode()

walk = bytes(struct.pack("<HH", 640, 480)) + bytes((x * 3 + x // 640) & 0xFE for x in range(640 * 480))
shared = picture(640, 480, 640)
for n in range(200):
    add(f"rooms/room{n:03}.def", 0, scene(n))
    add(f"art/ROOM{n:03}.TT", 1, tt(640, 480, shared, n))
    add(f"walk/room{n:03}.cod", 2, walk)
for n in range(1400):
    add(f"data/d{n % 20}/item{n:04}.bin", 3, bytes((k * n) & 0xFF for k in range(256 + n % 1024)))
for archive, data in zip(archives, contents):
    open(f"{folder}/{archive}", "wb").write(data)
with open(f"{folder}/game.has", "wb") as out:
    out.write(struct.pack("<i", len(entries)))
    out.write(b"".join(entries))
    for number, name in enumerate(archives):
        out.write((name.split(".")[0] + ".00" + str(number)).encode().ljust(33, b"\0") + bytes([number]))
