# SPDX-License-Identifier: MIT
# The three scripts of examples/ run on the sample game and do what they say.
import csv
import io
import os
import subprocess
import sys

import numpy
import tharnwick

from conftest import SOURCE_DIR

EXAMPLES = SOURCE_DIR / "examples"


def run_example(name, *arguments):
    completed = subprocess.run([sys.executable, str(EXAMPLES / name), *map(str, arguments)],
                               capture_output=True, env=os.environ)
    assert completed.returncode == 0, completed.stderr.decode()
    return completed.stdout.decode()


def test_recolour_walker_makes_a_mod_of_the_recoloured_frames(tmp_path, game_copy):
    run_example("recolour_walker.py", game_copy / "tharn.has", tmp_path / "walker.thmod", 1, 2)
    plain = tharnwick.Game(game_copy / "tharn.has")
    modded = tharnwick.Game(game_copy / "tharn.has", mod=tmp_path / "walker.thmod")
    before = tharnwick.read_ss(plain["walker.ss"]).sprites[0].frames
    after = tharnwick.read_ss(modded["walker.ss"]).sprites[0].frames
    for old, new in zip(before, after):
        expected = old.pixels.copy()
        expected[expected == 1] = 2
        assert numpy.array_equal(new.pixels, expected)


def test_hotspots_csv_lists_every_hotspot_with_its_verb(game_copy):
    rows = list(csv.reader(io.StringIO(run_example("hotspots_csv.py", game_copy / "tharn.has"))))
    game = tharnwick.Game(game_copy / "tharn.has")
    expected = [(e.name, h.name, h.verb) for e in game.scenes for h in tharnwick.read_scene(e).hotspots]
    assert [tuple(row[:3]) for row in rows[1:]] == expected
    assert ("hall.def", "door", "open") in expected


def test_move_feet_moves_every_feet_position_by_one_pixel(tmp_path, game_copy):
    run_example("move_feet.py", game_copy / "tharn.has", tmp_path / "feet.thmod")
    plain = tharnwick.Game(game_copy / "tharn.has")
    modded = tharnwick.Game(game_copy / "tharn.has", mod=tmp_path / "feet.thmod")
    for entry in plain.scenes:
        old = tharnwick.read_scene(entry).hotspots
        new = tharnwick.read_scene(modded[entry.name]).hotspots
        assert [h.feet_x + (h.feet_x != -1) for h in old] == [h.feet_x for h in new]
        assert [h.feet_y for h in old] == [h.feet_y for h in new]
