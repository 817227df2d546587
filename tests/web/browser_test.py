#!/usr/bin/python3
"""The browser build on a phone's screen: headless Chromium at 1080 x 1920 device pixels, portrait,
with touch, driven over its debugging protocol. It checks that the page loads without a console
error, the start page is drawn, a tap on TAP TO PLAY starts the race (and the sound), taps on the
animal buttons change the racer, a level gets finished (by the game's own autoplayer, ?autoplay=)
and a reload goes on at the next level. Every wait has a deadline, and so has the whole run.

    tests/web/browser_test.py build-web/site [--screenshots DIR]

Needs Debian's chromium and python3-websocket (for /usr/bin/python3)."""
import argparse
import base64
import json
import os
import pathlib
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import websocket

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "web"))
import serve  # noqa: E402

# A phone held upright: 540 x 960 page pixels at two device pixels each.
PAGE_W, PAGE_H, SCALE = 540, 960, 2
# The whole run, whatever happens; CI must never hang on a browser.
RUN_SECONDS = 420

# The files of the data folder whose copy in the browser's storage differs from them.
UNSAVED_FILES = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const files = FS.readdir('/data').filter((n) => n !== '.' && n !== '..');
    const store = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
    const unsaved = [];
    let left = files.length;
    if (!left) resolve(unsaved);
    files.forEach((name) => {
      const read = store.get('/data/' + name);
      read.onsuccess = () => {
        const saved = read.result && read.result.timestamp.getTime();
        if (saved !== FS.stat('/data/' + name).mtime.getTime()) unsaved.push(name);
        if (--left === 0) resolve(unsaved);
      };
    });
  };
})"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Browser:
    """One headless Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, profile):
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
             f"--user-data-dir={profile}", f"--window-size={PAGE_W},{PAGE_H}",
             "--autoplay-policy=document-user-activation-required", "--no-first-run",
             "--no-default-browser-check", "--disable-dev-shm-usage", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        port_file = pathlib.Path(profile) / "DevToolsActivePort"
        deadline = time.monotonic() + 30
        while not port_file.exists() or not port_file.read_text().strip():
            check(self.process.poll() is None, "Chromium exited on start")
            check(time.monotonic() < deadline, "Chromium did not open its debugging port")
            time.sleep(0.1)
        port = int(port_file.read_text().split()[0])
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        check(pages, "Chromium has no page")
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.errors = []
        self.warnings = []

    def close(self):
        try:
            self.socket.close()
        finally:
            # Chromium's helpers share its process group.
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self.event(message)

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            if params["type"] == "error":
                self.errors.append(f"console.error: {text}")
            elif params["type"] == "warning":
                self.warnings.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append("exception: " + details.get("exception", {}).get(
                "description", details.get("text", "")))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(f"log: {params['entry']['text']} {params['entry'].get('url', '')}")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def state(self):
        return self.evaluate("typeof Module !== 'undefined' && Module._wildshift_page_state ? "
                             "Module.pageState() : null")

    def wait_for(self, what, test, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state = self.state()
            if state and test(state):
                return state
            time.sleep(0.25)
        raise Failure(f"waited {seconds} s for {what}; last state: {json.dumps(self.state())}")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def tap(self, x, y):
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])


def png_pixels(data):
    """Width, height and rows of (r, g, b) for an 8-bit RGB or RGBA PNG, as Chromium writes."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and not interlace, "unexpected PNG format")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else
                                      corner)) & 255
        rows.append(line)
        previous = line
    return width, height, [[tuple(r[x * channels:x * channels + 3]) for x in range(width)]
                           for r in rows]


def check_drawn(png, what):
    """The frame fills the phone's screen with a scene: many colours, little black."""
    width, height, rows = png_pixels(png)
    check((width, height) == (PAGE_W * SCALE, PAGE_H * SCALE),
          f"{what}: screenshot is {width} x {height}")
    sample = [rows[y][x] for y in range(0, height, 8) for x in range(0, width, 8)]
    colours = len(set(sample))
    dark = sum(1 for r, g, b in sample if r + g + b < 30) / len(sample)
    check(colours > 200 and dark < 0.5,
          f"{what}: not drawn ({colours} colours in the sample, {dark:.0%} black)")
    return colours, dark


def run(site, screenshots):
    server = serve.start(site)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    profile = tempfile.mkdtemp(prefix="wildshift-chromium-")
    browser = Browser(profile)
    try:
        browser.call("Runtime.enable")
        browser.call("Log.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=PAGE_W, height=PAGE_H,
                     deviceScaleFactor=SCALE, mobile=True,
                     screenOrientation={"type": "portraitPrimary", "angle": 0})
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        def shot(name):
            png = browser.screenshot()
            if screenshots:
                (pathlib.Path(screenshots) / f"{name}.png").write_bytes(png)
            return png

        # The start page.
        browser.open(origin + "/")
        state = browser.wait_for("the start page", lambda s: s["frames"] > 30 and
                                 "TapToPlayButton" in s["controls"], 90)
        first_level = state["level"]
        size = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        check(size == [PAGE_W * SCALE, PAGE_H * SCALE], f"the canvas is {size}")
        colours, dark = check_drawn(shot("start"), "the start page")
        print(f"start page drawn: level {first_level}, {colours} colours, {dark:.0%} black")
        check(browser.evaluate("Module.SDL2.audioContext.state") == "suspended",
              "the sound started before a touch")

        # TAP TO PLAY.
        play = state["controls"]["TapToPlayButton"]
        browser.tap(play["x"], play["y"])
        state = browser.wait_for("the race to start", lambda s: s["racing"], 15)
        check(browser.evaluate("Module.SDL2.audioContext.state") == "running",
              "the first touch did not start the sound")
        print(f"race started as {state['creature']}; sound running")
        # The race screen's buttons pop in as the race starts.
        settled = state["frames"] + 30
        browser.wait_for("the race screen to settle", lambda s: s["frames"] > settled, 15)

        # The animal buttons change the racer. On a loaded machine the page may draw only a few
        # frames a second; a tap that did not take is tried again, as a person would.
        changed = []
        for _ in range(2):
            for attempt in range(3):
                state = browser.wait_for("an animal button", lambda s: any(
                    a["creature"] != s["creature"] for a in s["controls"]["animals"]), 15)
                button = next(a for a in state["controls"]["animals"]
                              if a["creature"] != state["creature"])
                browser.tap(button["x"], button["y"])
                try:
                    browser.wait_for(f"the racer to turn into {button['creature']}",
                                     lambda s, c=button["creature"]: s["creature"] == c, 5)
                    break
                except Failure:
                    check(attempt < 2, f"three taps did not turn the racer into "
                          f"{button['creature']}")
                    print(f"tap on {button['creature']} did not take; tapping again")
            changed.append(button["creature"])
        print("racer changed to " + ", then ".join(changed))
        check_drawn(shot("race"), "the race")

        # A level finished by the autoplayer, through the same taps.
        browser.open(origin + "/?autoplay=perfect&seed=21")
        start = browser.wait_for("the autoplayer's race", lambda s: s["racing"], 60)
        started = time.monotonic()
        state = browser.wait_for("the level to be finished", lambda s: s["level"] > first_level,
                                 180)
        timing, seconds = state["raceFrameMs"], time.monotonic() - started
        print(f"level {first_level} finished in {seconds:.1f} s, "
              f"{(state['frames'] - start['frames']) / seconds:.0f} frames a second; "
              f"work per race frame: median {timing['median']:.2f} ms, p99 {timing['p99']:.2f} ms")

        # The stored settings reach the browser's storage after the change, while the page runs.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            unsaved = browser.evaluate(UNSAVED_FILES)
            if unsaved is not None and not [f for f in unsaved if f.startswith("prefs.sqlite3")]:
                break
            time.sleep(0.25)
        check(unsaved is not None and not [f for f in unsaved if f.startswith("prefs.sqlite3")],
              f"the stored settings were not saved after the level: {unsaved} unsaved")

        # Sent to the background (another tab in front), the page pauses the game and writes the
        # whole data folder back, the log that says so included.
        tab = browser.call("Target.createTarget", url="about:blank")["targetId"]
        check(browser.evaluate("document.visibilityState") == "hidden",
              "another tab did not hide the page")
        deadline = time.monotonic() + 10
        while (unsaved := browser.evaluate(UNSAVED_FILES)) and time.monotonic() < deadline:
            time.sleep(0.25)
        check(unsaved == [], f"hidden, the page left {unsaved} unsaved")
        check("Page: hidden" in browser.evaluate(
            "FS.readFile('/data/wildshift.log', {encoding: 'utf8'})"), "the game was not paused")
        browser.call("Target.closeTarget", targetId=tab)
        print("hidden: the game paused and the data folder was saved")

        # A reload goes on at the next level.
        browser.open(origin + "/")
        state = browser.wait_for("the start page after the reload", lambda s: s["frames"] > 30 and
                                 "TapToPlayButton" in s["controls"], 90)
        check(state["level"] == first_level + 1,
              f"after the reload the level is {state['level']}, not {first_level + 1}")
        check(str(first_level + 1) in state["shownLevel"],
              f"the start page shows {state['shownLevel']!r}")
        check_drawn(shot("reloaded"), "the start page after the reload")
        print(f"after the reload: {state['shownLevel']}")

        check(not browser.errors, "console errors:\n  " + "\n  ".join(browser.errors))
    finally:
        for warning in browser.warnings:
            print(f"console warning: {warning}")
        for error in browser.errors:
            print(f"console error: {error}")
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", help="the built page: build-web/site")
    parser.add_argument("--screenshots", help="keep the screenshots in this folder")
    args = parser.parse_args()
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(
        Failure(f"the browser test ran over {RUN_SECONDS} s")))
    signal.alarm(RUN_SECONDS)
    try:
        run(args.site, args.screenshots)
    except Failure as failure:
        print(f"browser test FAILED: {failure}", file=sys.stderr)
        return 1
    print("browser test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
