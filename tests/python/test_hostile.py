# SPDX-License-Identifier: MIT
# The hostile-file sweep through the module's readers: cut and damaged
# copies of the samples and the kept fixtures end in one of the module's
# exceptions (or read), never in a crash; a sanitizer report ends the
# process and so fails the run.
import random
import shutil

import pytest
import tharnwick

from conftest import HOSTILE, SAMPLES

EXPECTED = (tharnwick.Error, OSError)
READERS = {
    ".tt": [tharnwick.read_tt],
    ".cod": [tharnwick.read_cod],
    ".ss": [tharnwick.read_ss],
    ".def": [tharnwick.read_scene],
}


def damaged_copies(data, seed):
    """Every prefix of the first bytes, seeded lengths, and seeded changes
    of single bytes and runs of bytes."""
    generator = random.Random(seed)
    for length in range(0, min(len(data), 600)):
        yield data[:length]
    for _ in range(120):
        yield data[:generator.randrange(len(data) + 1)]
    for _ in range(200):
        changed = bytearray(data)
        for _ in range(generator.randint(1, 4)):
            at = generator.randrange(len(changed))
            changed[at:at + generator.randint(1, 4)] = bytes(generator.randrange(256) for _ in range(4))
        yield bytes(changed)


def files_of(extension):
    return sorted(list(SAMPLES.glob("*" + extension)) + list(HOSTILE.glob("*" + extension)))


@pytest.mark.parametrize("path", [p for extension in READERS for p in files_of(extension)], ids=lambda p: p.name)
def test_damaged_files_end_in_an_exception(path):
    data = path.read_bytes()
    # Its own reader first, then every other: a damaged file may look like
    # any of the formats.
    readers = READERS[path.suffix] + [r for rs in READERS.values() for r in rs if r not in READERS[path.suffix]]
    for damaged in damaged_copies(data, path.name):
        for read in readers:
            try:
                model = read(damaged)
            except EXPECTED:
                continue
            writer = {tharnwick.read_tt: tharnwick.write_tt, tharnwick.read_cod: tharnwick.write_cod,
                      tharnwick.read_ss: tharnwick.write_ss}.get(read)
            if writer is not None:
                try:
                    assert writer(model) == damaged
                except EXPECTED:
                    pass
            elif read is tharnwick.read_scene:
                model.to_bytes()


@pytest.mark.parametrize("path", sorted(SAMPLES.glob("*.has")) + sorted(HOSTILE.glob("*.has")), ids=lambda p: p.name)
def test_damaged_hash_files_end_in_an_exception(tmp_path, path):
    for archive in list(path.parent.glob("*.HAG")):
        shutil.copyfile(archive, tmp_path / archive.name)
    target = tmp_path / path.name
    for damaged in damaged_copies(path.read_bytes(), path.name):
        target.write_bytes(damaged)
        try:
            game = tharnwick.Game(target)
        except EXPECTED:
            continue
        for entry in game.entries:
            try:
                data = entry.read()
            except EXPECTED:
                continue
            # An entry whose range reaches past its archive reads what is there.
            assert len(data) <= entry.size


def test_damaged_mods_end_in_an_exception(tmp_path):
    mod = HOSTILE / "hall-and-tower.thmod"
    target = tmp_path / "damaged.thmod"
    for damaged in damaged_copies(mod.read_bytes(), mod.name):
        target.write_bytes(damaged)
        try:
            tharnwick.ModPackage(target)
            game = tharnwick.Game(SAMPLES / "tharn.has", mod=target)
        except EXPECTED:
            continue
        for entry in game.entries:
            try:
                entry.read()
            except EXPECTED:
                pass
