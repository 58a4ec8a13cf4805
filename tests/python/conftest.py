# SPDX-License-Identifier: MIT
# What the module's tests share: where the samples and the built programs
# are, a copy of the sample game to change, and a run of tharn.
import os
import shutil
import subprocess
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ["THARN_SOURCE_DIR"])
BIN_DIR = Path(os.environ["THARN_BIN_DIR"])
SAMPLES = SOURCE_DIR / "samples"
HOSTILE = SOURCE_DIR / "tests" / "data" / "hostile"


def run_tharn(*arguments, cwd=None):
    """tharn with the arguments: its exit status, standard output and error."""
    completed = subprocess.run([str(BIN_DIR / "tharn"), *map(str, arguments)], cwd=cwd,
                               capture_output=True)
    return completed.returncode, completed.stdout, completed.stderr


def tharn_error(*arguments, cwd=None):
    """The message of a tharn run that fails, without "tharn: " in front."""
    status, _, err = run_tharn(*arguments, cwd=cwd)
    assert status != 0
    lines = err.decode().rstrip("\n").split("\n")
    return "\n".join(line[len("tharn: "):] if line.startswith("tharn: ") else line for line in lines)


@pytest.fixture
def samples():
    return SAMPLES


@pytest.fixture
def game_copy(tmp_path):
    """The sample game's hash file and archives in a folder of their own."""
    folder = tmp_path / "game"
    folder.mkdir()
    for name in ("tharn.has", "GLOBAL.HAG", "ROOMS.HAG"):
        shutil.copyfile(SAMPLES / name, folder / name)
    return folder


def files_below(folder):
    """Every file below folder, as paths relative to it."""
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*") if p.is_file())


def read_png(path):
    """A PNG of 8-bit samples as (width, height, channels, rows of bytes),
    indexed pictures through their palette: enough to compare exported
    pictures without an imaging library."""
    import struct
    import zlib
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    if colour == 3:
        rows = [b"".join(palette[3 * i:3 * i + 3] for i in row) for row in rows]
        channels = 3
    return width, height, channels, rows


def png_rgb(path):
    """The PNG's colours as a (height, width, 3) array."""
    import numpy
    width, height, channels, rows = read_png(path)
    array = numpy.frombuffer(b"".join(rows), dtype=numpy.uint8).reshape(height, width, channels)
    if channels == 1:
        array = numpy.repeat(array, 3, axis=2)
    return array[:, :, :3]


def write_grey_png(path, width, height, value=0):
    """A grey PNG of one value, width x height."""
    import struct
    import zlib

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes([value]) * width for _ in range(height))
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
