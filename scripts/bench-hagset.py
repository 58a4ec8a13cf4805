#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a hash file and its HAG archives for the hagunpack benchmarks.

Usage: bench-hagset.py HASH-FILE ARCHIVE-DIR ARCHIVE:SIZE...
One ARCHIVE:SIZE (archive number 0 to 3, entry size in bytes) per entry;
entries are named dirN/fileNNNNN.bin, their data a cheap pattern that
differs from file to file.
"""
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
