#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Recolours every frame of the walker sprite (one palette index swapped for
another) and makes a mod of it.

    recolour_walker.py HASHFILE OUT.thmod [FROM TO]
"""
import sys

import tharnwick


def main(hash_file, out, old=1, new=2):
    game = tharnwick.Game(hash_file)
    entry = next(e for e in game.entries if e.kind == "SS" and "walker" in e.name)
    sprites = tharnwick.read_ss(entry)
    for sprite in sprites.sprites:
        for frame in sprite.frames:
            pixels = frame.pixels          # a view: changing it changes the frame
            pixels[pixels == old] = new
    made = tharnwick.make_mod(game, {entry.name: tharnwick.write_ss(sprites)}, out=out,
                              name="Recoloured walker", version="1")
    print(f"{out}: {made['entries']} entry changed, {made['bytes']} bytes")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *map(int, sys.argv[3:5]))
