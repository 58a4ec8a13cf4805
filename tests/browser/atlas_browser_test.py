#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The atlas of `tharn game export` in headless Chromium.

atlas_browser_test.py THARN SAMPLES-DIR

Exports the sample game, opens its pages from file:// in Chromium and drives
them over the DevTools protocol (on a pipe: --remote-debugging-pipe, so no
port and no library beyond Python's own) as a person would: the index lists
the scenes and filters them; on the hall's page the pointer over the door
shows the viewer's status text exactly (and at every other point what
`tharn scene render --pointer` prints); the overlays the page draws are,
pixel for pixel, the core's overlays picture; toggling "rails" by mouse and
by keyboard changes the pixels under a rail point in a screenshot; the
sprite page plays its frames at twice their size on a checkerboard. The
index shows small thumbnails loaded lazily; a 640 x 480 scene fits a window
1200 pixels wide, and at 2x its status line stays in view while the pointer
is over the picture; the layer page links its scene. No page may log a
console error or ask for anything but a file:// URL.

Exit status: 0 passed, 1 failed, 77 skipped (no Chromium could be started;
with CI=true a Chromium that is not installed at all is a failure).
"""

import base64
import fcntl
import json
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIPPED = 77
WAIT_SECONDS = 30


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIPPED)


class Failures:
    def __init__(self):
        self.count = 0
        self.passed = 0

    def check(self, condition, what):
        if condition:
            print("ok: " + what)
            self.passed += 1
        else:
            print("FAIL: " + what)
            self.count += 1
        return condition

    def equal(self, got, expected, what):
        return self.check(got == expected, "%s (got %r, expected %r)" % (what, got, expected))


# --- PNG, as far as the pictures here need it: 8-bit RGB or RGBA -----------

def decode_png(data):
    """(width, height, [(r, g, b, a), ...]) of an 8-bit truecolour PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout %r" % (header,)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            pixels.append((px[0], px[1], px[2], px[3] if channels == 4 else 255))
    return width, height, pixels


# --- The DevTools protocol over Chromium's pipe -------------------------------

class Browser:
    def __init__(self, binary, profile):
        commands_read, self.commands = os.pipe()
        self.answers, answers_write = os.pipe()

        def place_pipes():
            # Chromium reads commands on descriptor 3 and answers on 4; both
            # ends are first copied above 9 so that neither overwrites the
            # other on the way.
            high_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
            high_write = fcntl.fcntl(answers_write, fcntl.F_DUPFD, 10)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        arguments = [binary, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                     "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--no-pings", "--mute-audio", "--hide-scrollbars",
                     "--window-size=1280,1000", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium refuses its sandbox to root
        self.log = open(os.path.join(profile, "..", "chromium.log"), "wb")
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        preexec_fn=place_pipes, close_fds=False)
        os.close(commands_read)
        os.close(answers_write)
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.incoming = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.session = None

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                self.incoming.put(None)
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                self.incoming.put(json.loads(message))

    def _take(self, timeout):
        message = self.incoming.get(timeout=timeout)
        if message is None:
            raise RuntimeError("Chromium closed its pipe")
        if "id" in message:
            self.replies[message["id"]] = message
        else:
            self.events.append(message)

    def send(self, method, params=None, session=True, timeout=WAIT_SECONDS):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while self.next_id not in self.replies:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(method)
            self._take(left)
        reply = self.replies.pop(self.next_id)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def wait_for_event(self, method, since):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            for event in self.events[since:]:
                if event.get("method") == method:
                    return event
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(method)
            try:
                self._take(left)
            except queue.Empty:
                pass

    def drain(self):
        while True:
            try:
                self._take(0.05)
            except queue.Empty:
                return

    def window_size(self, width, height):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def attach(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(domain + ".enable")
        self.window_size(1280, 1000)

    def open(self, url):
        since = len(self.events)
        self.send("Page.navigate", {"url": url})
        self.wait_for_event("Page.loadEventFired", since)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def mouse(self, kind, x, y):
        params = {"type": kind, "x": x, "y": y}
        if kind != "mouseMoved":
            params.update({"button": "left", "clickCount": 1})
        self.send("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def key(self, key, code, text=""):
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code}
            if kind == "keyDown" and text:
                params["text"] = text
            self.send("Input.dispatchKeyEvent", params)

    def screenshot(self, x, y, width, height):
        data = self.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": x, "y": y, "width": width, "height": height, "scale": 1}})["data"]
        return decode_png(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


# --- The checks ---------------------------------------------------------------

def picture_origin(browser):
    """The page's position of the scene picture's top-left pixel and the
    factor it is shown at (the zoom's, or the one "fit" chose)."""
    return browser.evaluate(
        "(() => { const r = document.getElementById('picture').getBoundingClientRect();"
        " return [r.left, r.top, window.atlasScene.factor]; })()")


def point_at(browser, origin, x, y):
    left, top, zoom = origin
    browser.mouse("mouseMoved", left + x * zoom + zoom / 2, top + y * zoom + zoom / 2)
    return browser.evaluate("document.getElementById('status').textContent")


def viewer_status(tharn, samples, work, scene, x, y):
    run = subprocess.run([tharn, "scene", "render", os.path.join(samples, scene), os.path.join(work, "p.png"),
                          "--pointer", "%d,%d" % (x, y)], capture_output=True, check=True)
    return run.stdout.decode("utf-8").rstrip("\n")


def check_overlays_match_the_core(browser, failures, out, stem):
    """Without a pointer the page's canvas over its background is, pixel for
    pixel, the overlays picture that the core drew."""
    _, _, background = decode_png(open(os.path.join(out, "scenes", stem + ".png"), "rb").read())
    width, height, drawn = decode_png(open(os.path.join(out, "scenes", stem + "-overlays.png"), "rb").read())
    canvas = base64.b64decode(browser.evaluate(
        "(() => { const c = document.getElementById('overlays');"
        " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        " let s = ''; for (let i = 0; i < d.length; i += 8192)"
        " s += String.fromCharCode.apply(null, d.subarray(i, i + 8192)); return btoa(s); })()"))
    differing = 0
    for i in range(width * height):
        r, g, b, a = canvas[i * 4:i * 4 + 4]
        shown = (r, g, b) if a == 255 else background[i][:3]
        if shown != drawn[i][:3]:
            differing += 1
    failures.equal(differing, 0, "%s: pixels where the page's overlays differ from the core's" % stem)


def check_no_console_error_or_network(browser, failures, page):
    browser.drain()
    errors, requests = [], []
    for event in browser.events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert", "warning"):
            errors.append(params)
        elif method == "Runtime.exceptionThrown":
            errors.append(params["exceptionDetails"])
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            errors.append(params["entry"])
        elif method == "Network.requestWillBeSent":
            requests.append(params["request"]["url"])
    failures.equal(errors, [], page + ": console errors")
    failures.equal([url for url in requests if not url.startswith("file://")], [], page + ": requests not to file://")
    failures.check(len(requests) > 0, page + ": the page's own files were loaded from file://")
    browser.events.clear()


EDGE_SCENE = """scenefile v5_00
scene: edges
artbase: "hall"
rails { (-2147483648, 5) (2147483647, 190) (160, -2147483648) (161, 2147483647) (3, 3) (300, 17) (301, 199) }
hotspots {
%s
  { 200, 120, 150, 100, name: "reversed", facing: 3, feet_x: 10, feet_y: 190 }
  { 2147483000, -2147483000, 2147483647, 2147483647, name: "far", facing: 5, feet_x: -2147483648, feet_y: 2147483647 }
  { 300, 150, 330, 210, name: "edge", facing: 12 }
  { 5, 5, 40, 40, name: "no feet", facing: -1 }
}
"""


def write_game(folder, base, files):
    """A game of one archive, BASE.HAG, holding files [(name, bytes), ...],
    with its hash file base.has; each file also stands beside them."""
    archive, entries = b"", b""
    for slot, (name, data) in enumerate(files):
        entries += name.encode().ljust(33, b"\0") + bytes([0, 1]) + struct.pack("<iii", len(archive), len(data), slot)
        archive += data
    os.makedirs(folder)
    for name, data in files:
        open(os.path.join(folder, name), "wb").write(data)
    open(os.path.join(folder, base.upper() + ".HAG"), "wb").write(archive)
    with open(os.path.join(folder, base + ".has"), "wb") as out:
        out.write(struct.pack("<i", len(files)) + entries + (base.upper() + ".000").encode().ljust(33, b"\0") +
                  bytes([0]))


def write_edge_game(folder, samples):
    """A game of one scene whose overlays reach every edge case of the
    drawing: all twelve facings and none, lines far outside the picture, a
    reversed hotspot, feet at the extremes. Its background is the hall's."""
    facings = "\n".join('  { %d, %d, %d, %d, name: "f%d", facing: %d, feet_x: %d, feet_y: %d }'
                         % (20 + 24 * f, 60, 36 + 24 * f, 80, f, f, 28 + 24 * f, 100) for f in range(12))
    scene = (EDGE_SCENE % facings).replace("\n", "\r\n").encode()
    background = open(os.path.join(samples, "hall.tt"), "rb").read()
    write_game(folder, "edges", [("edges.def", scene), ("hall.tt", background)])


BIG_SCENE = """scenefile v5_00
scene: big
artbase: "big"
rails { (10, 470) (630, 470) }
hotspots {
  { 20, 10, 80, 40, name: "top", facing: 3 }
  { 580, 430, 639, 479, name: "corner", facing: 6 }
}
"""


def big_background(width, height):
    """A TT picture of one tile: stripes of four palette colours."""
    palette = bytearray(1024)
    for i, (blue, green, red) in enumerate([(10, 20, 50), (50, 5, 30), (30, 40, 10), (0, 40, 0)]):
        palette[i * 4:i * 4 + 3] = bytes((blue, green, red))
    pixels = bytes(((x // 16) + (y // 16)) % 4 for y in range(height) for x in range(width))
    return struct.pack("<iiiiiiii", 0x54542020, 0, width, height, 1, 1, width, height) + bytes(palette) + pixels


def write_big_game(folder):
    """A game of one 640 x 480 scene."""
    write_game(folder, "big", [("big.def", BIG_SCENE.replace("\n", "\r\n").encode()),
                               ("big.tt", big_background(640, 480))])


def element_box(browser, selector):
    return browser.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left, r.top, r.right, r.bottom]; })()" % json.dumps(selector))


def check_thumbnails(browser, failures):
    """The index shows each scene by its small thumbnail, loaded lazily,
    never by its full picture."""
    cards = browser.evaluate("Array.from(document.querySelectorAll('.scene-card img')).map(i => "
                             "[decodeURIComponent(i.getAttribute('src')), i.loading, i.width, i.height])")
    failures.equal(cards, [["scenes/scene-0-thumbnail.png", "lazy", 160, 100],
                           ["scenes/scene-6-thumbnail.png", "lazy", 160, 120]],
                   "the index's pictures are lazily loaded thumbnails")
    deadline = time.monotonic() + 10
    natural = None
    while time.monotonic() < deadline:
        natural = browser.evaluate("Array.from(document.querySelectorAll('.scene-card img'))"
                                   ".map(i => i.complete ? [i.naturalWidth, i.naturalHeight] : null)")
        if None not in natural:
            break
        time.sleep(0.05)
    failures.equal(natural, [[160, 100], [160, 120]], "the thumbnails in view load, 160 pixels wide")


def check_big_scene(browser, failures, tharn, work):
    """At 1200 pixels wide a 640 x 480 scene fits the window by default;
    at 2x it reaches below the window, and the status line stays in view
    while the pointer is over the picture's top."""
    game = os.path.join(work, "big-game")
    write_big_game(game)
    out = os.path.join(work, "big")
    subprocess.run([tharn, "game", "export", os.path.join(game, "big.has"), game, "-o", out, "-q"], check=True)
    browser.window_size(1200, 900)
    browser.open("file://" + out + "/scenes/scene-0.html")
    failures.equal(browser.evaluate("document.getElementById('zoom').value"), "fit", "the zoom is fit by default")
    left, top, right, bottom = element_box(browser, "#picture")
    failures.check(right <= 1200 and right - left > 0, "the 640 x 480 scene fits 1200 pixels (%r)" % [left, right])
    failures.check(bottom - top <= 900, "the fitted scene is no taller than the window (%r)" % [top, bottom])
    failures.check(browser.evaluate("document.documentElement.scrollWidth") <= 1200, "the page does not scroll sideways")
    origin = picture_origin(browser)
    failures.equal(point_at(browser, origin, 600, 450), viewer_status(tharn, game, work, "big.def", 600, 450),
                   "the status text at the fitted picture's corner hotspot")
    for width in (1000, 500):  # a narrower window fits again, to a fraction below 1x
        browser.window_size(width, 900)
        browser.drain()
        right = browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() =>"
                                 " r(document.getElementById('picture').getBoundingClientRect().right))))")
        failures.check(right <= width, "the scene fits again in a window %d pixels wide (right edge %r)" % (width, right))
    browser.window_size(1200, 900)

    browser.evaluate("(() => { const z = document.getElementById('zoom'); z.value = '2';"
                     " z.dispatchEvent(new Event('change')); window.scrollTo(0, 0); })()")
    left, top, right, bottom = element_box(browser, "#picture")
    failures.check(bottom > 900, "at 2x the picture reaches below the window (bottom %r)" % bottom)
    for scroll in (0, 300):
        browser.evaluate("window.scrollTo(0, %d)" % scroll)
        origin = picture_origin(browser)
        y = max(15, int((10 - origin[1]) / origin[2]) + 15)  # a row of the picture inside the window
        text = point_at(browser, origin, 30, y)
        status = element_box(browser, "#status")
        failures.check(0 <= status[1] and status[3] <= 900,
                       "scrolled %d, the status line is in view (%r)" % (scroll, status))
        failures.equal(text, viewer_status(tharn, game, work, "big.def", 30, y),
                       "scrolled %d, the status line tells the pointer's point" % scroll)
    check_no_console_error_or_network(browser, failures, "the 640 x 480 scene's page")
    browser.window_size(1280, 1000)


def check_sprite_frames(browser, failures):
    """Every frame is shown at twice its size with square pixels on a
    checkerboard."""
    frames = browser.evaluate(
        "Array.from(document.querySelectorAll('.frames img')).map(i => { const s = getComputedStyle(i);"
        " return [i.getBoundingClientRect().width / i.naturalWidth, i.getBoundingClientRect().height / i.naturalHeight,"
        " s.imageRendering, s.backgroundImage.indexOf('conic-gradient') >= 0]; })")
    failures.check(len(frames) > 0 and all(f == [2, 2, "pixelated", True] for f in frames),
                   "the frames are shown at 2x, pixelated, on a checkerboard: %r" % frames[:2])


def run_checks(browser, failures, tharn, samples, work, out):
    base = "file://" + out + "/"

    browser.open(base + "index.html")
    names = browser.evaluate("Array.from(document.querySelectorAll('.scene-card .name')).map(e => e.textContent)")
    failures.equal(names, ["hall", "tower"], "the index lists the scenes")
    counts = browser.evaluate("Array.from(document.querySelectorAll('.scene-card .count')).map(e => e.textContent)")
    failures.equal(counts, ["8 hotspots", "6 hotspots"], "the index gives each scene's hotspot count")
    browser.evaluate("document.getElementById('filter').focus()")
    browser.send("Input.insertText", {"text": "tow"})
    shown = browser.evaluate("Array.from(document.querySelectorAll('.scene-card')).filter(c => !c.hidden)"
                             ".map(c => c.querySelector('.name').textContent)")
    failures.equal(shown, ["tower"], "typing in the filter box leaves the matching scenes")
    check_thumbnails(browser, failures)
    check_no_console_error_or_network(browser, failures, "index.html")

    browser.mouse("mouseMoved", 1, 1)
    browser.open(base + "scenes/scene-0.html")
    check_overlays_match_the_core(browser, failures, out, "scene-0")
    origin = picture_origin(browser)
    failures.equal(point_at(browser, origin, 250, 80), "X: 250, Y: 80 door (with) [open]",
                   "hovering over the hall's door shows its status text")
    for x, y in [(250, 80), (140, 136), (150, 50), (284, 125), (285, 125), (145, 30), (5, 5), (0, 0), (319, 199)]:
        failures.equal(point_at(browser, origin, x, y), viewer_status(tharn, samples, work, "hall.def", x, y),
                       "the status text at %d,%d is tharn scene render's" % (x, y))
    highlighted = browser.evaluate("Array.from(document.querySelectorAll('#hotspot-table tr.active'))"
                                   ".map(r => r.cells[6].textContent)")
    failures.equal(highlighted, [], "no row is highlighted with the pointer off every hotspot")
    point_at(browser, origin, 140, 136)
    highlighted = browser.evaluate("Array.from(document.querySelectorAll('#hotspot-table tr.active'))"
                                   ".map(r => r.cells[6].textContent)")
    failures.equal(highlighted, ["table", "vase"], "the hotspots under the pointer are highlighted in the table")

    # A rail point, with a pixel of the picture at each zoom step.
    left, top, zoom = origin
    rail_x, rail_y = 10, 186
    browser.mouse("mouseMoved", 1, 1)

    def rail_pixel():
        _, _, pixels = browser.screenshot(left + rail_x * zoom, top + rail_y * zoom, zoom, zoom)
        return sorted(set(p[:3] for p in pixels))

    with_rails = rail_pixel()
    failures.equal(with_rails, [(255, 255, 255)], "the rail point is white with rails drawn")
    box = browser.evaluate("(() => { const r = document.getElementById('draw-rails').getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    browser.click(box[0], box[1])
    failures.equal(browser.evaluate("document.getElementById('draw-rails').checked"), False,
                   "a click clears the rails box")
    without_rails = rail_pixel()
    failures.check(without_rails != with_rails, "clearing rails changes the pixels under the rail point (%r)"
                   % without_rails)
    browser.evaluate("document.getElementById('draw-rails').focus()")
    browser.key(" ", "Space", " ")
    failures.equal(browser.evaluate("document.getElementById('draw-rails').checked"), True,
                   "the space key sets the focused rails box")
    failures.equal(rail_pixel(), with_rails, "the rails are back after the key")

    # The zoom: every zoom is square pixels of the picture's size.
    browser.evaluate("(() => { const z = document.getElementById('zoom'); z.value = '4';"
                     " z.dispatchEvent(new Event('change')); })()")
    size = browser.evaluate("(() => { const r = document.getElementById('picture').getBoundingClientRect();"
                            " return [r.width, r.height]; })()")
    failures.equal(size, [1280, 800], "zoom 4x shows the hall 4 times its size")
    origin = picture_origin(browser)
    failures.equal(point_at(browser, origin, 250, 80), "X: 250, Y: 80 door (with) [open]",
                   "the door's status text at zoom 4x")
    check_no_console_error_or_network(browser, failures, "scenes/scene-0.html")

    browser.mouse("mouseMoved", 1, 1)
    browser.open(base + "scenes/scene-6.html")
    check_overlays_match_the_core(browser, failures, out, "scene-6")
    failures.equal(browser.evaluate("document.querySelector('a[rel=prev]').getAttribute('href')"), "scene-0.html",
                   "the tower's page links back to the hall")
    check_no_console_error_or_network(browser, failures, "scenes/scene-6.html")

    edges = os.path.join(work, "edges")
    write_edge_game(os.path.join(work, "edge-game"), samples)
    subprocess.run([tharn, "game", "export", os.path.join(work, "edge-game", "edges.has"),
                    os.path.join(work, "edge-game"), "-o", edges, "-q"], check=True)
    browser.open("file://" + edges + "/scenes/scene-0.html")
    check_overlays_match_the_core(browser, failures, edges, "scene-0")
    check_no_console_error_or_network(browser, failures, "the edge scene's page")

    browser.open(base + "sprites.html")
    first = browser.evaluate("Array.from(document.querySelectorAll('.animation img')).findIndex(i => !i.hidden)")
    deadline = time.monotonic() + 10
    later = first
    while later == first and time.monotonic() < deadline:
        time.sleep(0.05)
        later = browser.evaluate("Array.from(document.querySelectorAll('.animation img')).findIndex(i => !i.hidden)")
    failures.check(later != first, "the sprite page plays the frames in turn (%r, then %r)" % (first, later))
    loaded = browser.evaluate("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)")
    failures.check(loaded, "every frame picture of the sprite page loads")
    check_sprite_frames(browser, failures)
    check_no_console_error_or_network(browser, failures, "sprites.html")

    # Frames whose names hold "#", "?" and "%": the pages' percent-encoded
    # sources reach the files as the browser reads a file:// URL. The run
    # exits with 1, as the fixture's picture on a frame's name is refused.
    hostile = os.path.join(samples, os.pardir, "tests", "data", "hostile")
    telling = os.path.join(work, "telling")
    subprocess.run([tharn, "game", "export", os.path.join(hostile, "telling-names.has"), hostile, "-o", telling, "-q"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    browser.open("file://" + telling + "/sprites.html")
    loaded = browser.evaluate("Array.from(document.images).map(i => [decodeURIComponent(i.src.split('/').pop()), "
                              "i.complete && i.naturalWidth > 0])")
    names = sorted(set(name for name, _ in loaded))
    failures.check(all(ok for _, ok in loaded) and len(loaded) > 0, "every frame of telling names loads: %r" % loaded)
    failures.check({"a#b_0.png", "q?x=1_0.png", "pc%2e_0.png"} <= set(names), "the telling names are shown: %r" % names)

    browser.open(base + "layers.html")
    loaded = browser.evaluate("Array.from(document.images).map(i => [i.complete, i.naturalWidth])")
    failures.equal(loaded, [[True, 320]], "the layer page shows the hall's walk layer")
    link = browser.evaluate("(() => { const a = document.querySelector('.layer .layer-scenes a');"
                            " return a && [a.textContent, a.getAttribute('href')]; })()")
    failures.equal(link, ["hall", "scenes/scene-0.html"], "the walk layer links its scene's page")
    box = element_box(browser, ".layer .layer-scenes a")
    since = len(browser.events)
    browser.click((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
    browser.wait_for_event("Page.loadEventFired", since)
    failures.equal(browser.evaluate("document.location.href"), base + "scenes/scene-0.html",
                   "a click on the link opens the hall's page")
    check_no_console_error_or_network(browser, failures, "layers.html")

    check_big_scene(browser, failures, tharn, work)


def main():
    tharn, samples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    binary = os.environ.get("THARN_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not binary:
        reason = "no Chromium found (install the Debian package chromium; scripts/test does)"
        if os.environ.get("CI") == "true":
            # scripts/test installs it there: a missing one is a fault of the install, not of the machine.
            print("FAIL: " + reason)
            return 1
        skip(reason)
    work = tempfile.mkdtemp(prefix="tharn-browser-")
    try:
        out = os.path.join(work, "atlas")
        subprocess.run([tharn, "game", "export", os.path.join(samples, "tharn.has"), samples, "-o", out, "-q"],
                       check=True)
        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        browser = Browser(binary, profile)
        try:
            try:
                browser.send("Browser.getVersion", session=False)
            except (TimeoutError, RuntimeError) as error:
                log = open(os.path.join(work, "chromium.log"), "rb").read().decode("utf-8", "replace")
                skip("Chromium did not start (%s): %s" % (error, log[-2000:]))
            browser.attach()
            failures = Failures()
            run_checks(browser, failures, tharn, samples, work, out)
        finally:
            browser.close()
        print("%d passed, %d failed" % (failures.passed, failures.count))
        return 1 if failures.count else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
