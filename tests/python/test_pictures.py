# SPDX-License-Identifier: MIT
# The pictures as models over NumPy arrays: byte-identical round trips,
# pixels that are views of the model, colours as tharn export gives them,
# and the refusals of tharn import.
import json
import shutil

import numpy
import pytest
import tharnwick

from conftest import HOSTILE, SAMPLES, png_rgb, run_tharn, tharn_error, write_grey_png

PICTURES = [
    (tharnwick.read_tt, tharnwick.write_tt, SAMPLES / "hall.tt"),
    (tharnwick.read_tt, tharnwick.write_tt, SAMPLES / "tower.tt"),
    (tharnwick.read_tt, tharnwick.write_tt, HOSTILE / "small-packed-edge.tt"),
    (tharnwick.read_cod, tharnwick.write_cod, SAMPLES / "hallwalk.cod"),
    (tharnwick.read_cod, tharnwick.write_cod, HOSTILE / "three-by-two.cod"),
    (tharnwick.read_ss, tharnwick.write_ss, SAMPLES / "walker.ss"),
    (tharnwick.read_ss, tharnwick.write_ss, HOSTILE / "palette-unknown-sprites.ss"),
]


@pytest.mark.parametrize("read, write, path", PICTURES, ids=lambda p: getattr(p, "name", ""))
def test_an_unchanged_model_writes_its_file_back(read, write, path):
    data = path.read_bytes()
    for source in (path, str(path), data, bytearray(data), memoryview(data)):
        assert write(read(source)) == data


def test_pixels_are_a_view_of_the_model():
    image = tharnwick.read_tt(SAMPLES / "hall.tt")
    pixels = image.pixels
    assert pixels.dtype == numpy.uint8 and pixels.shape == (image.height, image.width)
    assert not pixels.flags.owndata
    pixels[3, 5] = 200
    assert image.pixels[3, 5] == 200
    again = tharnwick.read_tt(tharnwick.write_tt(image))
    assert again.pixels[3, 5] == 200
    assert numpy.array_equal(again.pixels, image.pixels)


def test_a_view_keeps_its_model_alive():
    pixels = tharnwick.read_cod(SAMPLES / "hallwalk.cod").pixels
    assert numpy.array_equal(pixels, tharnwick.read_cod(SAMPLES / "hallwalk.cod").pixels)


def test_a_frames_old_view_outlives_its_new_pixels():
    frame = tharnwick.read_ss(SAMPLES / "walker.ss").sprites[0].frames[0]
    old = frame.pixels
    kept = old.copy()
    frame.pixels = numpy.zeros((old.shape[0] * 3, old.shape[1] * 3), dtype=numpy.uint8)
    assert numpy.array_equal(old, kept)
    assert frame.pixels.shape == (old.shape[0] * 3, old.shape[1] * 3)


def test_the_palette_is_the_stored_one():
    data = (SAMPLES / "hall.tt").read_bytes()
    image = tharnwick.read_tt(data)
    stored = numpy.frombuffer(data[32:32 + 1024], dtype=numpy.uint8).reshape(256, 4)
    assert image.palette.shape == (256, 3)
    assert numpy.array_equal(image.palette, stored[:, :3])
    assert numpy.array_equal(image.palette_fourth, stored[:, 3])
    image.palette[1] = (63, 0, 0)
    assert tharnwick.read_tt(tharnwick.write_tt(image)).palette[1].tolist() == [63, 0, 0]


@pytest.mark.parametrize("path", [SAMPLES / "hall.tt", SAMPLES / "hallwalk.cod", HOSTILE / "small-packed-edge.tt"],
                         ids=lambda p: p.name)
def test_to_rgb_gives_the_colours_of_the_export(tmp_path, path):
    assert run_tharn("export", path, "-o", tmp_path)[0] == 0
    read = tharnwick.read_tt if path.suffix == ".tt" else tharnwick.read_cod
    assert numpy.array_equal(read(path).to_rgb(), png_rgb(tmp_path / (path.stem + ".png")))


def test_frames_give_the_colours_of_the_export(tmp_path):
    path = SAMPLES / "walker.ss"
    assert run_tharn("export", path, "-o", tmp_path)[0] == 0
    manifest = json.loads((tmp_path / "walker.json").read_text())
    frames = [f for sprite in tharnwick.read_ss(path).sprites for f in sprite.frames]
    assert len(frames) == len(manifest["images"])
    for frame, image in zip(frames, manifest["images"]):
        if image is None:
            assert frame.empty
        else:
            assert numpy.array_equal(frame.to_rgb(), png_rgb(tmp_path / image))


def test_a_changed_frame_is_packed_anew_and_reads_back():
    sprites = tharnwick.read_ss(SAMPLES / "walker.ss")
    frame = sprites.sprites[0].frames[2]
    frame.pixels[:] = 7
    wider = numpy.full((frame.height, frame.width + 3), 9, dtype=numpy.uint8)
    sprites.sprites[0].frames[4].pixels = wider
    again = tharnwick.read_ss(tharnwick.write_ss(sprites))
    assert (again.sprites[0].frames[2].pixels == 7).all()
    assert numpy.array_equal(again.sprites[0].frames[4].pixels, wider)
    assert numpy.array_equal(again.sprites[0].frames[1].pixels, sprites.sprites[0].frames[1].pixels)


@pytest.mark.parametrize("kind, path", [("tt", SAMPLES / "hall.tt"), ("cod", SAMPLES / "hallwalk.cod")])
def test_a_changed_size_is_refused_as_import_refuses_it(tmp_path, kind, path):
    shutil.copyfile(path, tmp_path / path.name)
    assert run_tharn("export", tmp_path / path.name, "-o", tmp_path / "out")[0] == 0
    write_grey_png(tmp_path / "out" / (path.stem + ".png"), 10, 4)
    expected = tharn_error("import", tmp_path / "out" / (path.stem + ".json"), "-o", tmp_path / "back")
    read = tharnwick.read_tt if kind == "tt" else tharnwick.read_cod
    image = read(path)
    with pytest.raises(tharnwick.Refused) as raised:
        image.pixels = numpy.zeros((4, 10), dtype=numpy.uint8)
    assert str(raised.value).split(": ", 1)[1] == expected.split(": ", 1)[1]


@pytest.mark.parametrize("read", [tharnwick.read_tt, tharnwick.read_cod, tharnwick.read_ss])
def test_another_format_is_refused_with_the_exports_message(tmp_path, read):
    other = tmp_path / "other.bin"
    other.write_bytes(b"scenefile nothing at all\r\n")
    with pytest.raises(tharnwick.NotThisFormat) as raised:
        read(other)
    assert str(raised.value) == tharn_error("export", other, "-o", tmp_path / "out")


def test_a_cut_picture_is_damaged():
    data = (SAMPLES / "hall.tt").read_bytes()
    with pytest.raises(tharnwick.Damaged):
        tharnwick.read_tt(data[:-100], name="cut.tt")


def test_a_missing_file_is_an_os_error(tmp_path):
    with pytest.raises(OSError):
        tharnwick.read_tt(tmp_path / "none.tt")


def test_pictures_read_from_entries_are_named_as_entries():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    assert tharnwick.read_tt(game["hall.tt"]).name == "ROOMS.HAG:hall.tt"
    assert tharnwick.write_ss(tharnwick.read_ss(game["walker.ss"])) == (SAMPLES / "walker.ss").read_bytes()
