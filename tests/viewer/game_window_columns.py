#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Game window's Name column in a screenshot of the real window.

game_window_columns.py WINDOW-ID WORK-DIR

Run on the X display that shows the Game window WINDOW-ID. Takes a
screenshot (ImageMagick's `import -window root`), finds the tree's header
and its dividers in the pixels, and checks what a person sees:
- the tree shows all three columns, the last one ending inside the tree;
- every name is shown whole: dragging the Name column's divider to the
  right (xdotool, as a person drags it; up to 80 pixels, within the tree)
  changes no pixel of the rows left of where the divider was, so nothing
  there was cut short or elided;
- the divider moved with the drag: the column can be resized.
Screenshots are left in WORK-DIR. Exit status 0 when all hold, 1 otherwise.
Python's standard library only.
"""

import os
import subprocess
import sys
import time

DRAG = 80
FOCUS_FRAME = 4
# The pointer is parked here, off every window, before each screenshot, so
# that no row or header section is drawn hovered.
PARKED = (1279, 1023)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def window_geometry(window):
    values = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class Screenshot:
    """The root window as a binary PPM, read into grey levels once the
    windows are drawn: two screenshots in a row the same (at most 10 s)."""

    def __init__(self, path):
        run("xdotool", "mousemove", str(PARKED[0]), str(PARKED[1]))
        data = None
        for _ in range(50):
            time.sleep(0.2)
            run("import", "-window", "root", "-depth", "8", "ppm:" + path)
            previous, data = data, open(path, "rb").read()
            if data == previous:
                break
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def grey(self, x, y):
        offset = (y * self.width + x) * 3
        red, green, blue = self.pixels[offset:offset + 3]
        return (red + green + blue) // 3

    def row(self, y, left, right):
        return self.pixels[(y * self.width + left) * 3:(y * self.width + right) * 3]


def find_viewport(shot, window):
    """The tree's white viewport: its left, top and right on the screen.
    It is the first run of white pixels at least 100 wide in the window's
    left half, scanning down from the window's top, whose left edge stays
    white for 100 rows (the filter field above is white too, but low)."""
    x0, y0, width, height = window
    for y in range(y0, y0 + height):
        run_start = None
        for x in range(x0, x0 + width // 2):
            if shot.grey(x, y) == 255:
                if run_start is None:
                    run_start = x
            else:
                if (run_start is not None and x - run_start >= 100 and
                        all(shot.grey(run_start, below) == 255 for below in range(y, y + 100))):
                    return run_start, y, x
                run_start = None
    return None


def header_dividers(shot, left, top, right):
    """The header's section dividers between left and right: pixels darker
    than both neighbours in a row above the header's texts and in one below
    them (a divider runs the header's height; a letter's stroke does not)."""
    rows = (top - 15, top - 3)
    dividers = []
    for x in range(left + 1, right - 1):
        if all(shot.grey(x, y) + 15 < min(shot.grey(x - 1, y), shot.grey(x + 1, y)) for y in rows):
            dividers.append(x)
    return dividers


def last_section_end(shot, left, top, right):
    """Where the header's last section ends: the header's empty rest, drawn
    in the window's colour (as beside the tree) up to the tree's right edge,
    begins there. None when a section reaches the tree's right edge."""
    y = top - 15
    empty = shot.grey(right - 1, y)
    if empty != shot.grey(left - 4, y):
        return None
    x = right - 1
    while shot.grey(x - 1, y) == empty:
        x -= 1
    return x


def main():
    window, work = sys.argv[1], sys.argv[2]
    geometry = window_geometry(window)
    failures = []
    first = Screenshot(os.path.join(work, "game-start.ppm"))
    viewport = find_viewport(first, geometry)
    if viewport is None:
        print("no tree found in the Game window at %s" % (geometry,))
        return 1
    left, top, right = viewport
    header_y = top - 9
    # A click on the header's empty rest gives the tree the focus, as the
    # drag below does, so that both screenshots draw its current row alike.
    end = last_section_end(first, left, top, right)
    if end is None:
        print("the header's last column reaches the tree's right edge: the tree is too narrow for its columns")
        return 1
    run("xdotool", "mousemove", str(end + 3), str(header_y), "click", "1")
    before = Screenshot(os.path.join(work, "game-before.ppm"))
    dividers = header_dividers(before, left, top, right)
    print("tree viewport from x %d to %d, rows from y %d; header dividers at %s, the last column ends at %d"
          % (left, right, top, dividers, end))
    if len(dividers) != 2:
        failures.append("the tree does not show the three columns Name, Size and Kind whole")
    if not dividers:
        print("\n".join(failures))
        return 1
    name_end = dividers[0]
    drag = min(DRAG, right - name_end - 10)
    run("xdotool", "mousemove", str(name_end), str(header_y), "mousedown", "1")
    for step in range(1, 11):
        run("xdotool", "mousemove", str(name_end + drag * step // 10), str(header_y))
    run("xdotool", "mouseup", "1")
    after = Screenshot(os.path.join(work, "game-after.ppm"))
    moved = header_dividers(after, left, top, right)
    if not moved or abs(moved[0] - (name_end + drag)) > 3:
        failures.append("the Name column's divider did not follow a drag of %d pixels (dividers now at %s)"
                        % (drag, moved))
    # The rows above where a horizontal scroll bar may now appear; the cell's
    # last pixels hold the current row's focus frame, which moves with it.
    compared = name_end - FOCUS_FRAME
    changed = [y for y in range(top, top + 140) if before.row(y, left, compared) != after.row(y, left, compared)]
    if changed:
        failures.append("widening the Name column showed more of the names in the rows at y %d to %d"
                        % (changed[0], changed[-1]))
    print("\n".join(failures) if failures else "every name is shown whole; the Name column follows a drag")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
