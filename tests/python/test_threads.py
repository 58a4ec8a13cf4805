# SPDX-License-Identifier: MIT
# The long calls run without the GIL: two threads exporting at once finish
# sooner than the same exports one after the other.
import threading
import time

import tharnwick

from conftest import SAMPLES

ROUNDS = 6


def export_rounds(out_dir):
    for round_number in range(ROUNDS):
        tharnwick.export(SAMPLES / "tower.tt", out_dir / str(round_number))


def test_two_threads_export_faster_than_one_after_the_other(tmp_path):
    best_ratio = None
    for attempt in range(3):
        started = time.perf_counter()
        export_rounds(tmp_path / f"a{attempt}")
        export_rounds(tmp_path / f"b{attempt}")
        one_after_the_other = time.perf_counter() - started

        threads = [threading.Thread(target=export_rounds, args=(tmp_path / f"{side}{attempt}t",)) for side in "ab"]
        started = time.perf_counter()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        together = time.perf_counter() - started
        ratio = together / one_after_the_other
        best_ratio = ratio if best_ratio is None else min(best_ratio, ratio)
        if best_ratio < 0.8:
            break
    assert best_ratio < 0.8, f"two threads took {best_ratio:.2f} of the time of one after the other"


def test_render_and_reads_go_on_in_threads_without_harm():
    game = tharnwick.Game(SAMPLES / "tharn.has")
    scene = tharnwick.read_scene(game["hall.def"])
    reference, _ = tharnwick.render(scene, game)
    results = []

    def work():
        for _ in range(5):
            picture, _ = tharnwick.render(scene, game)
            results.append(bool((picture == reference).all()))
            tharnwick.read_tt(game["tower.tt"])

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [True] * 20
