#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists every hotspot of the game with its verb as CSV on standard output.

    hotspots_csv.py HASHFILE
"""
import csv
import sys

import tharnwick


def main(hash_file, out=sys.stdout):
    writer = csv.writer(out)
    writer.writerow(["scene", "hotspot", "verb", "x1", "y1", "x2", "y2"])
    for entry in tharnwick.Game(hash_file).scenes:
        scene = tharnwick.read_scene(entry)
        for hotspot in scene.hotspots:
            writer.writerow([entry.name, hotspot.name, hotspot.verb,
                             hotspot.x1, hotspot.y1, hotspot.x2, hotspot.y2])


if __name__ == "__main__":
    main(sys.argv[1])
