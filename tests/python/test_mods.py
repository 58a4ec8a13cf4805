# SPDX-License-Identifier: MIT
# Archives and mods from Python: the same bytes as tharn's commands, the
# same refusals with nothing written, and the game as a mod shows it.
import pytest
import tharnwick

from conftest import SAMPLES, files_below, run_tharn, tharn_error


def changed_bytes():
    hall = bytearray((SAMPLES / "hall.tt").read_bytes())
    hall[2000:2010] = bytes(range(10))
    tower = (SAMPLES / "tower.def").read_bytes().replace(b"tower", b"Tower", 1)
    return {"hall.tt": bytes(hall), "tower.def": tower}


def changed_folder(tmp_path, changed):
    folder = tmp_path / "changed"
    (folder / "ROOMS").mkdir(parents=True)
    for name, data in changed.items():
        (folder / "ROOMS" / name).write_bytes(data)
    return folder


def test_a_mod_made_in_python_is_the_one_tharn_makes(tmp_path, game_copy):
    changed = changed_bytes()
    game = tharnwick.Game(game_copy / "tharn.has")
    made = tharnwick.make_mod(game, changed, out=tmp_path / "py.thmod", name="Brighter", version="1",
                              author="me", description="a test")
    assert made["entries"] == 2
    status, _, err = run_tharn("mod", "make", game_copy / "tharn.has", game_copy, changed_folder(tmp_path, changed),
                               "-o", tmp_path / "cli.thmod", "--name", "Brighter", "--version", "1",
                               "--author", "me", "--description", "a test")
    assert status == 0, err
    assert (tmp_path / "py.thmod").read_bytes() == (tmp_path / "cli.thmod").read_bytes()
    package = tharnwick.ModPackage(tmp_path / "py.thmod")
    assert (package.name, package.version, package.author) == ("Brighter", "1", "me")
    assert sorted(e.name for e in package.entries) == ["hall.tt", "tower.def"]


def test_nothing_changed_makes_no_mod(tmp_path, game_copy):
    game = tharnwick.Game(game_copy / "tharn.has")
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.make_mod(game, {"hall.tt": (SAMPLES / "hall.tt").read_bytes()}, out=tmp_path / "m.thmod")
    assert str(raised.value) == "no entry differs from the game"
    assert not (tmp_path / "m.thmod").exists()


def test_apply_and_revert_in_place_give_the_game_back(tmp_path, game_copy):
    original = {name: (game_copy / name).read_bytes() for name in files_below(game_copy)}
    changed = changed_bytes()
    game = tharnwick.Game(game_copy / "tharn.has")
    tharnwick.make_mod(game, changed, out=tmp_path / "m.thmod")
    run = tharnwick.apply_mod(game, tmp_path / "m.thmod", in_place=True)
    assert sorted(c["name"] for c in run["changes"]) == ["hall.tt", "tower.def"]
    after = tharnwick.Game(game_copy / "tharn.has")
    assert after["hall.tt"].read() == changed["hall.tt"]
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.apply_mod(after, tmp_path / "m.thmod", in_place=True)
    assert str(raised.value) == tharn_error("mod", "apply", tmp_path / "m.thmod", game_copy / "tharn.has", game_copy,
                                            "--in-place")
    tharnwick.revert_mod(after, tmp_path / "m.thmod")
    assert {name: (game_copy / name).read_bytes() for name in files_below(game_copy)} == original


def test_apply_to_a_folder_writes_what_tharn_writes(tmp_path, game_copy):
    game = tharnwick.Game(game_copy / "tharn.has")
    tharnwick.make_mod(game, changed_bytes(), out=tmp_path / "m.thmod")
    tharnwick.apply_mod(game, [tmp_path / "m.thmod"], out_dir=tmp_path / "py")
    assert run_tharn("mod", "apply", tmp_path / "m.thmod", game_copy / "tharn.has", game_copy,
                     "-o", tmp_path / "cli")[0] == 0
    assert files_below(tmp_path / "py") == files_below(tmp_path / "cli")
    for name in files_below(tmp_path / "cli"):
        assert (tmp_path / "py" / name).read_bytes() == (tmp_path / "cli" / name).read_bytes()


def test_a_game_with_a_mod_reads_the_mods_bytes(tmp_path, game_copy):
    changed = changed_bytes()
    tharnwick.make_mod(tharnwick.Game(game_copy / "tharn.has"), changed, out=tmp_path / "m.thmod")
    modded = tharnwick.Game(game_copy / "tharn.has", mod=tmp_path / "m.thmod")
    assert modded["tower.def"].read() == changed["tower.def"]
    assert modded["tower.def"].changed_by_mod
    assert not modded["hall.def"].changed_by_mod


def test_replace_writes_the_set_tharn_hag_replace_writes(tmp_path, game_copy):
    new = (SAMPLES / "tower.def").read_bytes() + b"\r\n"
    (tmp_path / "new.def").write_bytes(new)
    game = tharnwick.Game(game_copy / "tharn.has")
    tharnwick.replace(game, {"tower.def": new}, out_dir=tmp_path / "py")
    assert run_tharn("hag", "replace", game_copy / "tharn.has", game_copy, "-o", tmp_path / "cli", "-q",
                     f"tower.def={tmp_path / 'new.def'}")[0] == 0
    assert files_below(tmp_path / "py") == files_below(tmp_path / "cli")
    for name in files_below(tmp_path / "cli"):
        assert (tmp_path / "py" / name).read_bytes() == (tmp_path / "cli" / name).read_bytes()
    tharnwick.replace(game, {"tower.def": new}, in_place=True)
    assert tharnwick.Game(game_copy / "tharn.has")["tower.def"].read() == new


def test_a_name_that_is_no_entry_writes_nothing(tmp_path, game_copy):
    before = {name: (game_copy / name).read_bytes() for name in files_below(game_copy)}
    game = tharnwick.Game(game_copy / "tharn.has")
    with pytest.raises(tharnwick.Refused):
        tharnwick.replace(game, {"tower.def": b"x", "nowhere.def": b"y"}, in_place=True)
    with pytest.raises(ValueError):
        tharnwick.replace(game, {"tower.def": b"x"})
    assert {name: (game_copy / name).read_bytes() for name in files_below(game_copy)} == before


def test_a_damaged_mod_is_refused_with_tharns_message(tmp_path):
    bad = tmp_path / "bad.thmod"
    bad.write_bytes(b"PK\x03\x04 not really")
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.ModPackage(bad)
    assert str(raised.value) == tharn_error("mod", "info", bad)
