# SPDX-License-Identifier: MIT
# tharnwick.export and import_ write what tharn export and import write,
# refuse what they refuse with their messages, and write nothing then.
import shutil

import pytest
import tharnwick

from conftest import HOSTILE, SAMPLES, files_below, run_tharn, tharn_error, write_grey_png


@pytest.mark.parametrize("name", ["hall.tt", "hallwalk.cod", "walker.ss"])
def test_export_writes_the_files_of_tharn_export(tmp_path, name):
    written = tharnwick.export(SAMPLES / name, tmp_path / "py")
    assert run_tharn("export", SAMPLES / name, "-o", tmp_path / "cli")[0] == 0
    assert files_below(tmp_path / "py") == files_below(tmp_path / "cli")
    for relative in files_below(tmp_path / "cli"):
        assert (tmp_path / "py" / relative).read_bytes() == (tmp_path / "cli" / relative).read_bytes()
    assert written[-1].endswith(".json") and len(written) == len(files_below(tmp_path / "cli"))


def test_an_entry_exports_as_its_file_does(tmp_path):
    game = tharnwick.Game(SAMPLES / "tharn.has")
    tharnwick.export(game["walker.ss"], tmp_path / "entry", sheet=True)
    tharnwick.export(SAMPLES / "walker.ss", tmp_path / "file", sheet=True)
    assert files_below(tmp_path / "entry") == files_below(tmp_path / "file")
    for relative in files_below(tmp_path / "file"):
        assert (tmp_path / "entry" / relative).read_bytes() == (tmp_path / "file" / relative).read_bytes()


@pytest.mark.parametrize("name", ["hall.tt", "hallwalk.cod", "walker.ss"])
def test_an_export_imports_back_byte_for_byte(tmp_path, name):
    tharnwick.export(SAMPLES / name, tmp_path / "png")
    manifest = next((tmp_path / "png").glob("*.json"))
    written = tharnwick.import_(manifest, tmp_path / "back")
    assert (tmp_path / "back" / name).read_bytes() == (SAMPLES / name).read_bytes()
    assert written == str(tmp_path / "back" / name)


def test_a_file_of_no_kind_is_refused_and_nothing_is_written(tmp_path):
    other = tmp_path / "x.bin"
    other.write_bytes(b"nothing of the game")
    with pytest.raises(tharnwick.NotThisFormat) as raised:
        tharnwick.export(other, tmp_path / "out")
    assert str(raised.value) == tharn_error("export", other, "-o", tmp_path / "out")
    assert not (tmp_path / "out").exists()


def test_a_cut_picture_is_damaged_and_nothing_is_written(tmp_path):
    cut = tmp_path / "cut.tt"
    cut.write_bytes((SAMPLES / "hall.tt").read_bytes()[:5000])
    with pytest.raises(tharnwick.Damaged) as raised:
        tharnwick.export(cut, tmp_path / "out")
    assert str(raised.value) == tharn_error("export", cut, "-o", tmp_path / "out")
    assert files_below(tmp_path) == ["cut.tt"]


def test_an_import_refused_raises_the_commands_message_and_writes_nothing(tmp_path):
    tharnwick.export(SAMPLES / "hall.tt", tmp_path / "png")
    write_grey_png(tmp_path / "png" / "hall.png", 3, 3)
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.import_(tmp_path / "png" / "hall.json", tmp_path / "back")
    assert str(raised.value) == tharn_error("import", tmp_path / "png" / "hall.json", "-o", tmp_path / "back")
    assert not (tmp_path / "back").exists() or files_below(tmp_path / "back") == []


def test_a_damaged_manifest_is_refused(tmp_path):
    shutil.copyfile(HOSTILE / "palette-unknown-sprites.json", tmp_path / "m.json")
    (tmp_path / "m.json").write_text("{ not json")
    with pytest.raises(tharnwick.Refused) as raised:
        tharnwick.import_(tmp_path / "m.json")
    assert str(raised.value) == tharn_error("import", tmp_path / "m.json")
