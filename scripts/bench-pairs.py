# SPDX-License-Identifier: MIT
"""Turns one Google Benchmark JSON report into rows of the summary table:
each program benchmark beside its peer, with the ratio of their medians,
and each benchmark that has a target of time instead of a peer beside that
target, with the ratio of its median to it.

Usage: bench-pairs.py REPORT.json PEAK-KIB
"""
import json
import sys

# benchmark of the program, its peer, the row's label, program and peer names
PAIRS = [
    ("BM_ParseDEF", "BM_ReadByteSum",
     "ParseDEF: 10 MB scene file", "ParseDEF", "plain loop"),
    ("BM_ComposeEveryOverlay", "BM_CopyBackground",
     "overlays: compose 640 x 480 with 200 hotspots, every overlay", "RedrawImage", "plain copy"),
    ("BM_PointerPassEveryHighlight", "BM_CopyBackground",
     "overlays: one pointer pass, every overlay and highlight", "pointer pass", "plain copy"),
]

# benchmark, the row's label, the program's name, the target in seconds
TARGETS = [
    ("BM_OpenGameWithSettings",
     "viewer: open the 2,000-entry game, settings restored, Game window shown", "ScenePeek", 0.150),
    ("BM_ReloadScene640x480", "viewer: reload of a changed 640 x 480 scene", "ScenePeek", 0.030),
    ("BM_FilterTree", "viewer: the Game window's filter over 2,000 entries", "ScenePeek", 0.016),
]


def medians(report):
    times = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
            times[run["run_name"]] = run["real_time"] * scale
    return times


def main():
    report = json.load(open(sys.argv[1]))
    peak_kib = int(sys.argv[2] or 0)
    times = medians(report)
    for program_bench, peer_bench, label, program, peer in PAIRS:
        if program_bench in times and peer_bench in times:
            ratio = times[program_bench] / times[peer_bench]
            print("\t".join([label, program, peer, f"{ratio:.2f}", format_time(times[program_bench]),
                             f"{peak_kib / 1024:.1f} MiB (whole benchmark)"]))
    for bench, label, program, target in TARGETS:
        if bench in times:
            print("\t".join([label, program, "target " + format_time(target), f"{times[bench] / target:.2f}",
                             format_time(times[bench]), f"{peak_kib / 1024:.1f} MiB (whole benchmark)"]))


def format_time(seconds):
    if seconds < 1e-3:
        return f"{seconds * 1e6:.1f} µs"
    return f"{seconds * 1e3:.1f} ms"


main()
