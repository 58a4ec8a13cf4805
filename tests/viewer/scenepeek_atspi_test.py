#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""ScenePeek as a screen reader hears it, over AT-SPI.

scenepeek_atspi_test.py SCENEPEEK THARN SAMPLES

Run on an X display with a D-Bus session (scenepeek_atspi_test.sh starts
both). Starts "ScenePeek samples/hall.def" from the folder above SAMPLES
with Qt's AT-SPI bridge on, finds the scene picture and the status bar in
the accessibility tree, as a screen reader finds them (by role and name),
moves the real pointer (xdotool) first off every hotspot and then over the
hall's door, and checks:
- the label inside the status bar reads, as its name and through the text
  interface, what `tharn scene render --pointer` prints for that point;
- its change of name was announced as an event carrying the new text;
- the status bar itself carries the name "Status".
Exit status 0 when all hold, 1 otherwise.
"""

import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT_SECONDS = 20
OFF_HOTSPOTS = (300, 10)
DOOR = (258, 80)


def wait_for(find, what):
    """Polls find (which gives None until it finds) while the events that
    arrive meanwhile are delivered; fails the test after WAIT_SECONDS."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    raise AssertionError("no %s within %d seconds" % (what, WAIT_SECONDS))


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def descendant(accessible, role, name=None):
    """The first descendant of the role (and name), depth first."""
    for child in children(accessible):
        if child is None:
            continue
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
        found = descendant(child, role, name)
        if found is not None:
            return found
    return None


def application(name):
    desktop = Atspi.get_desktop(0)
    for child in children(desktop):
        if child is not None and child.get_name() == name:
            return child
    return None


def expected_status(tharn, scene, point):
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([tharn, "scene", "render", scene, os.path.join(work, "p.bmp"),
                              "--pointer", "%d,%d" % point], capture_output=True, check=True)
    return run.stdout.decode("utf-8").rstrip("\n")


def main():
    scenepeek, tharn, samples = sys.argv[1:4]
    os.chdir(os.path.join(samples, os.pardir))
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("QT_QPA_PLATFORM", None)
    viewer = subprocess.Popen([scenepeek, "samples/hall.def"], env=environment)
    failures = []
    announced = []
    try:
        app = wait_for(lambda: application("ScenePeek"), "application ScenePeek on the accessibility bus")
        picture = wait_for(lambda: descendant(app, Atspi.Role.FILLER, "Scene picture"), "scene picture")
        status_bar = wait_for(lambda: descendant(app, Atspi.Role.STATUS_BAR), "status bar")
        status = wait_for(lambda: descendant(status_bar, Atspi.Role.LABEL), "label in the status bar")
        if status_bar.get_name() != "Status":
            failures.append("the status bar is named %r, not 'Status'" % status_bar.get_name())

        # What the label is named when its change of name is announced.
        def heard(event):
            if event.source == status:
                announced.append(status.get_name())

        listener = Atspi.EventListener.new(heard)
        listener.register("object:property-change:accessible-name")
        origin = picture.get_extents(Atspi.CoordType.SCREEN)
        for point in (OFF_HOTSPOTS, DOOR):
            expected = expected_status(tharn, "samples/hall.def", point)
            subprocess.run(["xdotool", "mousemove", str(origin.x + point[0]), str(origin.y + point[1])], check=True)
            try:
                wait_for(lambda: True if status.get_name() == expected else None, "status text %r" % expected)
            except AssertionError as missing:
                failures.append("%s; the label's name is %r" % (missing, status.get_name()))
                continue
            read = None
            if "Text" in status.get_interfaces():
                read = Atspi.Text.get_text(status, 0, Atspi.Text.get_character_count(status))
            print("at %d,%d the status label reads %r" % (point[0], point[1], read))
            if read != expected:
                failures.append("at %d,%d the label's text is %r, not %r" % (point[0], point[1], read, expected))
            try:
                wait_for(lambda: True if expected in announced else None, "announcement of %r" % expected)
            except AssertionError as missing:
                failures.append("%s; announced: %r" % (missing, announced))
        listener.deregister("object:property-change:accessible-name")
    except AssertionError as missing:
        failures.append(str(missing))
    finally:
        viewer.terminate()
        viewer.wait()
    print("\n".join(failures) if failures else "the status text over the door is heard")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
