# SPDX-License-Identifier: MIT
# tharnwick.render against tharn scene render, pixel for pixel, with every
# overlay and the pointer's status text.
import numpy
import pytest
import tharnwick

from conftest import SAMPLES, png_rgb, run_tharn

CASES = [
    ({}, []),
    ({"rails": False, "hotspots": False}, None),
    ({"facings": True, "feet": True}, ["--facings", "--feet"]),
    ({"pointer": (250, 80), "active_hotspots": True, "active_facings": True, "active_feet": True},
     ["--pointer", "250,80", "--active-hotspots", "--active-facings", "--active-feet"]),
    ({"pointer": (1, 1)}, ["--pointer", "1,1"]),
]


@pytest.mark.parametrize("options, flags", CASES)
@pytest.mark.parametrize("scene_name", ["hall.def", "tower.def"])
def test_render_draws_what_scene_render_writes(tmp_path, scene_name, options, flags):
    game = tharnwick.Game(SAMPLES / "tharn.has")
    scene = tharnwick.read_scene(game[scene_name])
    picture, status = tharnwick.render(scene, game, **options)
    if flags is None:
        arguments = []
    else:
        arguments = ["--rails", "--hotspots", *flags]
    code, out, _ = run_tharn("scene", "render", scene_name, tmp_path / "out.png", "--game", SAMPLES / "tharn.has",
                             *arguments)
    assert code == 0
    assert picture.shape[2] == 3 and picture.dtype == numpy.uint8
    assert numpy.array_equal(picture, png_rgb(tmp_path / "out.png"))
    if "pointer" in options:
        assert status == out.decode().rstrip("\n")
    else:
        assert status is None


def test_the_background_may_be_a_model_bytes_or_an_entry():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    scene = tharnwick.read_scene(game["hall.def"])
    reference, _ = tharnwick.render(scene, game)
    for background in (tharnwick.read_tt(game["hall.tt"]), game["hall.tt"].read(), game["hall.tt"],
                       SAMPLES / "hall.tt"):
        assert numpy.array_equal(tharnwick.render(scene, background)[0], reference)


def test_an_edited_scene_is_drawn_as_edited():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    scene = tharnwick.read_scene(game["hall.def"])
    before, _ = tharnwick.render(scene, game, rails=False)
    scene.hotspots[0].x1 -= 10
    after, _ = tharnwick.render(scene, game, rails=False)
    assert not numpy.array_equal(before, after)


def test_a_background_that_is_no_picture_is_refused_with_the_box_text():
    scene = tharnwick.read_scene(SAMPLES / "hall.def")
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.render(scene, b"not a picture", rails=False)
    assert "<bytes>" in str(raised.value)
