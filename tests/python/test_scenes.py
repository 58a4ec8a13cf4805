# SPDX-License-Identifier: MIT
# Scenes: read as tharn scene export reads them, written as it writes,
# edited through attributes and lists, with the game's letters as str.
import pytest
import tharnwick

from conftest import HOSTILE, SAMPLES, run_tharn


@pytest.mark.parametrize("path", [SAMPLES / "hall.def", SAMPLES / "tower.def", HOSTILE / "fixture.def"],
                         ids=lambda p: p.name)
def test_to_bytes_is_what_scene_export_writes(path):
    status, out, err = run_tharn("scene", "export", path)
    assert status == 0
    scene = tharnwick.read_scene(path)
    assert scene.to_bytes() == out
    assert scene.diagnostics == err.decode().splitlines()


def test_every_key_of_a_hotspot_is_read():
    scene = tharnwick.read_scene(SAMPLES / "hall.def")
    assert scene.scene == "hall" and scene.artbase
    door = scene.hotspots[0]
    assert (door.name, door.verb) == ("door", "open")
    assert all(isinstance(getattr(door, key), int) for key in
               ("x1", "y1", "x2", "y2", "feet_x", "feet_y", "syntax", "facing", "cursor"))


def test_edits_through_attributes_and_lists_reach_the_text():
    scene = tharnwick.read_scene(SAMPLES / "hall.def")
    scene.hotspots[0].feet_x += 1
    scene.rails.append(tharnwick.RailPoint(11, 22))
    del scene.hotspots[1]
    scene.hotspots.append(tharnwick.Hotspot(x1=1, y1=2, x2=30, y2=40, name="Tür", verb="öffnen"))
    scene.depths.append(5)
    again = tharnwick.read_scene(scene.to_bytes())
    assert again == scene
    assert again.rails[-1] == tharnwick.RailPoint(11, 22)
    assert again.hotspots[-1].name == "Tür"


@pytest.mark.parametrize("text, stored", [("Ä", b"\x01"), ("Ö", b"\x03"), ("Ü", b"\x04"), ("ß", b"\x05"),
                                          ("é", b"\xe9"), ("Straße", b"Stra\x05e")])
def test_the_games_letters_are_its_bytes(text, stored):
    scene = tharnwick.Scene()
    scene.hotspots.append(tharnwick.Hotspot(name=text))
    assert b'"' + stored + b'"' in scene.to_bytes()
    assert tharnwick.read_scene(scene.to_bytes()).hotspots[0].name == text


@pytest.mark.parametrize("text", ["€\u0100", "\u0001", "日本"])
def test_a_character_the_game_cannot_store_is_a_value_error(text):
    hotspot = tharnwick.Hotspot()
    with pytest.raises(ValueError):
        hotspot.name = text
    with pytest.raises(ValueError):
        tharnwick.Hotspot(verb=text)


def test_a_scene_that_does_not_parse_is_damaged_with_its_diagnostics(tmp_path):
    bad = tmp_path / "bad.def"
    bad.write_bytes(b"scenefile\r\n{\r\nscene = \r\n")
    status, out, _ = run_tharn("scene", "check", bad)
    assert status == 2
    with pytest.raises(tharnwick.Damaged) as raised:
        tharnwick.read_scene(bad)
    lines = str(raised.value).splitlines()
    assert lines[0] == f"Error parsing {bad}."
    assert lines[1:] == out.decode().splitlines()


def test_a_numeral_out_of_range_is_damaged(tmp_path):
    bad = tmp_path / "big.def"
    bad.write_bytes((SAMPLES / "hall.def").read_bytes().replace(b"frontscale: 100", b"frontscale: 99999999999", 1))
    with pytest.raises(tharnwick.Damaged):
        tharnwick.read_scene(bad)
