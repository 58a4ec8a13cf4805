#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Moves every feet position of every scene by one pixel to the right, checks
that each scene still reads as written, and makes a mod of them.

    move_feet.py HASHFILE OUT.thmod
"""
import sys

import tharnwick


def main(hash_file, out):
    game = tharnwick.Game(hash_file)
    changed = {}
    for entry in game.scenes:
        scene = tharnwick.read_scene(entry)
        for hotspot in scene.hotspots:
            if hotspot.feet_x != -1:
                hotspot.feet_x += 1
        text = scene.to_bytes()
        again = tharnwick.read_scene(text, name=entry.name)   # raises Damaged if it did not parse
        assert again == scene and not again.diagnostics, entry.name
        changed[entry.name] = text
    made = tharnwick.make_mod(game, changed, out=out, name="Feet one pixel right")
    print(f"{out}: {made['entries']} scenes changed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
