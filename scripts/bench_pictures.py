# SPDX-License-Identifier: MIT
"""Pictures for the benchmarks as a game has them: areas of few colours with
some grain, so that the PNG's compression has something to do (fixed seeds,
the same each run), and the TT file of such a picture."""
import random
import struct


def picture(width, height, seed):
    rng = random.Random(seed)
    rows = []
    for y in range(height):
        row = bytearray(width)
        for x in range(width):
            row[x] = ((x // 37 + y // 23) * 7 + (x * y >> 12)) % 200 + (rng.random() < 0.05) * rng.randrange(56)
        rows.append(bytes(row))
    return b"".join(rows)


def tt(width, height, pixels, seed, tile=64):
    rng = random.Random(seed)
    across, down = -(-width // tile), -(-height // tile)
    palette = bytes(rng.randrange(64) for _ in range(1024))
    header = struct.pack("<4s7i", b"  TT", 0, width, height, across, down, tile, tile)
    tiles = bytearray()
    for j in range(down):
        for i in range(across):
            record = bytearray(tile * tile)
            d = min(tile, width - i * tile)
            for e in range(min(tile, height - j * tile)):
                start = (j * tile + e) * width + i * tile
                record[e * d:e * d + d] = pixels[start:start + d]
            tiles += record
    return header + palette + bytes(tiles)
