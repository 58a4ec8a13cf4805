#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the scene file of the scene check benchmark: the scene's entries,
then 168,000 small hotspots (four edges and three keys each) with CR LF line
ends, about 10 MB in all. Fixed seed, so every run writes the same bytes.

Usage: bench-scene.py OUT.def
"""
import random
import sys

random.seed(168)
words = ["door", "window", "table", "lamp", "chest", "rug", "shelf", "key"]
lines = ["scenefile v5_00", "scene: hall", 'artbase: "hall"', "frontscale: 100", "backscale: 60",
         "fronty: 190", "backy: 120", "rails {", " (10, 20) (300, 40)", "}", "depths (1, 2, 3)", "hotspots {"]
for n in range(168000):
    x, y = random.randrange(640), random.randrange(480)
    lines.append(f' {{{x}, {y}, {x + random.randrange(1, 80)}, {y + random.randrange(1, 60)}, '
                 f'name: "{random.choice(words)}", facing: {random.randrange(9)}, cursor: {random.randrange(8)}}}')
lines.append("}")
with open(sys.argv[1], "wb") as out:
    out.write(("\r\n".join(lines) + "\r\n").encode())
