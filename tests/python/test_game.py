# SPDX-License-Identifier: MIT
# tharnwick.Game and its entries over the sample game, as tharn hag list
# shows it, and the failures of opening one.
import shutil

import pytest
import tharnwick

from conftest import SAMPLES, run_tharn, tharn_error


def test_entries_are_those_hag_list_shows():
    game = tharnwick.Game(str(SAMPLES / "tharn.has"))
    status, out, _ = run_tharn("hag", "list", SAMPLES / "tharn.has")
    assert status == 0
    listed = [line.split() for line in out.decode().splitlines()[1:]]
    assert [(str(e.slot), e.archive, str(e.offset), str(e.size), e.name) for e in game.entries] == \
        [tuple(row) for row in listed]
    assert len(game) == len(listed)
    assert [e.name for e in game] == [e.name for e in game.entries]


@pytest.mark.parametrize("asked, found", [
    ("hall.tt", "hall.tt"),
    ("HALL.TT", "hall.tt"),
    ("gfx/walker.ss", "gfx/walker.ss"),
    ("GFX\\Walker.SS", "gfx/walker.ss"),
    ("walker.ss", "gfx/walker.ss"),
])
def test_entries_are_found_by_name_as_users_type_it(asked, found):
    game = tharnwick.Game(SAMPLES / "tharn.has")
    assert game[asked].name == found
    assert game.entry(asked).name == found
    assert asked in game


def test_a_missing_name_is_a_key_error():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    with pytest.raises(KeyError):
        game["nowhere.tt"]
    assert "nowhere.tt" not in game


def test_an_entry_reads_its_bytes_from_its_archive():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    entry = game["hall.tt"]
    assert entry.kind == "TT"
    assert entry.read() == (SAMPLES / "hall.tt").read_bytes()
    assert entry.shown_name == "ROOMS.HAG:hall.tt"


def test_scenes_are_the_scene_entries():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    assert [e.name for e in game.scenes] == ["hall.def", "tower.def"]


def test_an_entry_keeps_its_game_alive():
    entry = tharnwick.Game(SAMPLES / "tharn.has")["tower.def"]
    assert entry.read() == (SAMPLES / "tower.def").read_bytes()


def test_archives_may_stand_in_a_folder_of_their_own(tmp_path):
    shutil.copyfile(SAMPLES / "tharn.has", tmp_path / "tharn.has")
    game = tharnwick.Game(tmp_path / "tharn.has", SAMPLES)
    assert game["hall.def"].read() == (SAMPLES / "hall.def").read_bytes()
    alone = tharnwick.Game(tmp_path / "tharn.has")
    assert alone["hall.def"].unavailable != ""
    with pytest.raises(tharnwick.Refused):
        alone["hall.def"].read()


def test_a_missing_hash_file_is_the_systems_failure(tmp_path):
    missing = tmp_path / "none.has"
    with pytest.raises(OSError) as raised:
        tharnwick.Game(missing)
    # as tharn's commands that read a game's catalogue say it
    assert str(raised.value) == tharn_error("scene", "render", "hall.def", tmp_path / "out.bmp", "--game", missing)


def test_a_mod_shows_the_game_as_it_changes_it():
    mod = SAMPLES.parent / "tests" / "data" / "hostile" / "hall-and-tower.thmod"
    plain = tharnwick.Game(SAMPLES / "tharn.has")
    try:
        modded = tharnwick.Game(SAMPLES / "tharn.has", mod=mod)
    except tharnwick.Refused:
        pytest.skip("the kept mod does not fit the sample game")
    changed = [e.name for e in modded.entries if e.changed_by_mod]
    assert changed
    for name in changed:
        assert modded[name].read() != plain[name].read()
