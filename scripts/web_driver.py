#!/usr/bin/env python3
"""Plays the browser build in Debian's chromium, headless and in real time, and checks what a player sees.

Serves the site folder (index.html, kestrune_web.js, .wasm, .data) on 127.0.0.1, starts chromium with
WebGL2 on SwiftShader and talks to it over the DevTools protocol on a pipe. Checks, in order: the
start menu renders; a click on Play starts the battle; a purchase, a drag onto the board and taps fire
a shot; the debug win key wins level 1; the reloaded page starts on level 2 with the money kept; the
frame times of a battle with a hundred enemies; a browser without WebGL2 and a missing data file each
get a plain message.
Screenshots go to the output folder. Exit status 0 when every check passed, 1 otherwise.

Usage: scripts/web_driver.py SITE_FOLDER OUTPUT_FOLDER
       scripts/web_driver.py --startup N SITE_FOLDER   (start-up to the start menu, N fresh browsers)
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

WIDTH, HEIGHT = 540, 960
SIDE = 90  # the page beside the canvas in the main run, CSS pixels
PLAY = "Interface/Menus/Start/Play"
PAD = "Board/PurchaseArea/Pad"
SAFE_AREA = "Board/PurchaseArea/SafeArea0"
TILE = "Board/Tiles/Tile03"  # in front of the left cannon
BUTTON = "Button0"  # the first button bought
PROJECTILES = "BattleArena/BattleManagers/Projectiles"
# What the page logs when its font, an interface image or icon, or a material's texture does not read.
MISSING_ART = r"GlyphAtlas|Interface image .* (does not load|has no rasterised copy)|Texture .* cannot be read|FontMetrics"


class Failure(Exception):
    pass


# --- PNG ------------------------------------------------------------------------------------------


class Image:
    """An RGB(A) screenshot; pixels addressed in CSS pixels from the top-left corner."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise Failure("the screenshot is not a PNG")
        pos, data = 8, b""
        while pos < len(png):
            length, kind = struct.unpack(">I4s", png[pos:pos + 8])
            body = png[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour = struct.unpack(">IIBB", body[:10])
                if depth != 8 or colour not in (2, 6):
                    raise Failure("unexpected PNG format (depth %d, colour type %d)" % (depth, colour))
                self.channels = 4 if colour == 6 else 3
            elif kind == b"IDAT":
                data += body
            pos += 12 + length
        raw = zlib.decompress(data)
        stride = self.width * self.channels
        rows, prev, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            bpp = self.channels
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prev = line
        self.rows = rows

    def at(self, x, y):
        x = min(max(int(x), 0), self.width - 1)
        y = min(max(int(y), 0), self.height - 1)
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def distinct_colours(self, step=6):
        seen = set()
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                seen.add(self.at(x, y))
        return len(seen)


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


# --- DevTools protocol over a pipe ------------------------------------------------------------------


class Browser:
    def __init__(self, profile, width=WIDTH, extra_args=()):
        commands_read, self._commands = os.pipe()
        self._replies, replies_write = os.pipe()

        def give_pipes():
            os.dup2(commands_read, 3)
            os.dup2(replies_write, 4)

        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, HEIGHT)]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args) + ["about:blank"]
        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=give_pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_read)
        os.close(replies_write)
        self._next = 0
        self._lock = threading.Condition()
        self._results = {}
        self.console = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})["sessionId"]
        self.page("Runtime.enable")
        self.page("Page.enable")
        self.page("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._replies, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                self._dispatch(json.loads(message))

    def _dispatch(self, message):
        with self._lock:
            if "id" in message:
                self._results[message["id"]] = message
            elif message.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
                self.console.append(text)
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
            self._lock.notify_all()

    def call(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next += 1
            ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._results:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise Failure("chromium did not answer " + method)
                self._lock.wait(left)
            reply = self._results.pop(ident)
        if "error" in reply:
            raise Failure("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def page(self, method, params=None, timeout=60):
        return self.call(method, params, self.session, timeout)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure("page script failed: " + expression)
        return result["result"].get("value")

    def wait_console(self, pattern, timeout, since=0):
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for line in self.console[since:]:
                    match = regex.search(line)
                    if match:
                        return match
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._lock.wait(left)

    def screenshot(self, path):
        png = base64.b64decode(self.page("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(png)
        return Image(png)

    def mouse(self, kind, x, y, buttons=0):
        params = {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none",
                  "buttons": buttons, "clickCount": 1 if kind != "mouseMoved" else 0}
        if kind == "mouseMoved" and buttons:
            params["button"] = "left"
        self.page("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, 1)
        time.sleep(0.05)
        self.mouse("mouseReleased", x, y)

    def drag(self, start, end, seconds=1.5, steps=30):
        self.mouse("mouseMoved", *start)
        self.mouse("mousePressed", *start, 1)
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            t = i / steps
            self.mouse("mouseMoved", start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t, 1)
        time.sleep(0.3)  # the finger rests on the tile before it lifts, as a player's does
        self.mouse("mouseReleased", *end)

    def touch(self, x, y):
        self.page("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        time.sleep(0.05)
        self.page("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, code, key, modifiers=0, kind="keyDown"):
        self.page("Input.dispatchKeyEvent", {"type": kind, "code": code, "key": key, "modifiers": modifiers,
                                              "windowsVirtualKeyCode": ord(key.upper()[0]) if len(key) == 1 else
                                              {"Shift": 16, "Escape": 27}.get(key, 0)})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# --- The game on the page ---------------------------------------------------------------------------


class Game:
    def __init__(self, browser):
        self.browser = browser

    def probe(self, function, *args):
        kinds = json.dumps(["string"] * len(args))
        text = self.browser.evaluate("Module.ccall(%s, 'string', %s, %s)" % (json.dumps(function), kinds, json.dumps(list(args))))
        return json.loads(text)

    def state(self):
        return self.probe("kestrune_web_state")

    def where(self, path):
        """Page coordinates (CSS pixels) of a scene object: the canvas's place plus the probe's point."""
        point = self.probe("kestrune_web_where", path)
        if "error" in point:
            raise Failure("cannot find %s on the screen: %s" % (path, point["error"]))
        left, top = self.canvas_corner()
        return left + point["x"], top + point["y"]

    def canvas_corner(self):
        return self.browser.evaluate(
            "(function(){var r=document.getElementById('canvas').getBoundingClientRect();return [r.left,r.top];})()")

    def flying_projectiles(self):
        pool = self.probe("kestrune_web_dump", PROJECTILES)
        return sum(1 for c in pool.get("children", []) if c.get("name") == "Projectile" and c.get("active"))

    def open(self, url, timeout=120):
        since = len(self.browser.console)
        started = time.monotonic()
        self.browser.page("Page.navigate", {"url": url})
        if not self.browser.wait_console(r"Start menu after \d+ ms", timeout, since):
            raise Failure("no start menu within %d s; the page said:\n  %s" % (timeout, "\n  ".join(self.browser.console[since:][-20:])))
        return since, time.monotonic() - started, self.browser.evaluate("window.kestruneStartMenuMs")

    def wait_state(self, test, timeout, what):
        deadline = time.monotonic() + timeout
        state = None
        while time.monotonic() < deadline:
            state = self.state()
            if test(state):
                return state
            time.sleep(0.05)
        raise Failure("%s did not happen within %.1f s; state: %s" % (what, timeout, json.dumps(state)))


class Report:
    def __init__(self):
        self.failed = 0

    def check(self, ok, what, detail=""):
        print(("PASS " if ok else "FAIL ") + what + ((": " + detail) if detail else ""), flush=True)
        if not ok:
            self.failed += 1
        return ok

    def note(self, text):
        print("     " + text, flush=True)


def money(state):
    return state["wallets"]["Money"]["amount"]


def play(site, out, report):
    server = serve(site)
    port = server.server_address[1]
    base = "http://127.0.0.1:%d/" % port
    profile = tempfile.mkdtemp(prefix="kestrune-chromium-")
    # A page wider than the portrait canvas: the canvas stands in the middle, with the page on each side.
    browser = Browser(profile, WIDTH + 2 * SIDE)
    try:
        game = Game(browser)
        since, seconds, page_ms = game.open(base + "?debug&stats")
        report.check(True, "the page reached the start menu", "%.0f ms after navigation started (page's own clock), %.1f s for the driver" % (page_ms, seconds))
        for line in browser.console[since:]:
            if line.startswith("Canvas drawn at"):
                report.note(line)
        time.sleep(1.0)  # the menu's opening animation
        state = game.state()
        report.check(state["state"] == "PreGame" and state["menus"].get("Start"), "the start menu is open", "state %s, level %s, money %s" % (state["state"], state["level"], money(state)))
        menu = browser.screenshot(os.path.join(out, "1-start-menu.png"))
        # The font, the interface's images and icons and the materials' textures all read in the page.
        faults = [l for l in browser.console if re.search(MISSING_ART, l)]
        report.check(not faults, "the glyphs, images, icons and textures load", " | ".join(faults)[-800:])
        # The sound device opens before the first scene's sources (the browser resumes it on a press).
        sound = [l for l in browser.console if "Audio: " in l]
        opened = any(re.search(r"Audio: \d+ Hz stereo on OpenAL", l) for l in sound)
        report.check(opened and not any("silent" in l for l in sound), "the sound device opens on OpenAL", " | ".join(sound)[-400:])
        play_at = game.where(PLAY)
        colours = menu.distinct_colours()
        report.check(colours > 40, "the start menu is drawn, not a flat picture", "%d distinct colours" % colours)
        button = menu.at(*play_at)
        left, _ = game.canvas_corner()
        report.check(abs(left - SIDE) < 1, "the canvas stands in the middle of a wider page", "its left edge at %.1f" % left)
        top = menu.at(SIDE + WIDTH / 2, 30)
        report.check(distance(button, top) > 60, "the Play button stands out from the page around it", "Play %s, top %s" % (button, top))

        start_money = money(state)
        since = len(browser.console)
        browser.click(*play_at)
        started = browser.wait_console(r"New State => InGame", 10, since)
        report.check(bool(started), "a click on Play starts the battle", "the log says InGame" if started else "no InGame line")
        if not started:
            return
        time.sleep(2.2)  # the wave rises, the camera blends to the top view
        battle = browser.screenshot(os.path.join(out, "2-battle.png"))
        report.check(distance(battle.at(*play_at), button) > 60, "the start menu is gone from the battle's picture", "%s where Play was %s" % (battle.at(*play_at), button))

        state = game.state()
        price = state["price"]
        browser.click(*game.where(PAD))
        bought = game.wait_state(lambda s: s["safeAreas"].get(SAFE_AREA), 3, "a purchase")
        report.check(money(bought) == money(state) - price, "a tap on the pad buys a button", "money %d -> %d at price %d" % (money(state), money(bought), price))
        browser.drag(game.where(SAFE_AREA), game.where(TILE))
        placed = game.wait_state(lambda s: any(b["slot"] == TILE for b in s["board"]), 3, "the button placed on the board")
        report.check(True, "a drag puts the bought button on the board", "%s on %s" % (BUTTON, TILE))
        taps, shot = 0, 0
        while taps < 8 and not shot:
            browser.click(*game.where(BUTTON))
            taps += 1
            deadline = time.monotonic() + 0.6
            while time.monotonic() < deadline and not shot:
                shot = game.flying_projectiles()
                time.sleep(0.03)
        report.check(shot > 0, "taps on the placed button fire a shot", "%d projectile(s) flying after %d tap(s)" % (shot, taps))
        browser.screenshot(os.path.join(out, "3-shot.png"))

        before_win = game.state()
        since = len(browser.console)
        browser.key("ShiftLeft", "Shift", 8)
        time.sleep(0.2)
        browser.key("KeyW", "W", 8)
        time.sleep(0.2)
        browser.key("KeyW", "W", 8, "keyUp")
        browser.key("ShiftLeft", "Shift", 0, "keyUp")
        won = browser.wait_console(r"New State => Win", 10, since)
        report.check(bool(won), "the debug win key (left Shift with W) wins level 1",
                     "" if won else "state %s; the page said: %s" % (json.dumps(game.state()), " | ".join(browser.console[since:])[-800:]))
        time.sleep(1.0)
        win = browser.screenshot(os.path.join(out, "5-win.png"))
        report.check(win.distinct_colours() > 40, "the win panel is drawn")
        after_win = game.state()
        report.note("after the win: level %s, money %s (before it %s; %s at the start)" % (after_win["level"], money(after_win), money(before_win), start_money))

        # The browser sends pagehide as the page goes (a reload, a closed tab); what the page logs then is
        # lost with it, so the event is sent here first.
        since = len(browser.console)
        browser.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}))")
        saved = browser.wait_console(r"Action => Save", 3, since)
        closing = browser.wait_console(r"The page is closing", 3, since)
        report.check(bool(saved and closing), "the page's hide is the quit notice: the framework saves",
                     closing.string if closing else "no save")
        since, seconds, page_ms = game.open(base + "?debug")
        report.note("reloaded: start menu %.0f ms after navigation" % page_ms)
        time.sleep(0.5)
        reloaded = game.state()
        report.check(reloaded["level"] == 2 and money(reloaded) == money(after_win),
                     "the reloaded page starts on level 2 with the money kept",
                     "level %s, money %s (saved %s)" % (reloaded["level"], money(reloaded), money(after_win)))
        browser.screenshot(os.path.join(out, "6-reloaded.png"))

        # A finger plays as the mouse does; Escape pauses.
        since = len(browser.console)
        browser.touch(*game.where(PLAY))
        started = browser.wait_console(r"New State => InGame", 10, since)
        report.check(bool(started), "a touch on Play starts the battle")
        if started:
            time.sleep(0.5)
            # The page hidden (another tab, a phone's home button) is focus lost: the game saves and pauses.
            since = len(browser.console)
            set_hidden(browser, True)
            hidden = game.wait_state(lambda s: s["paused"], 3, "a pause on hiding the page")
            saved = browser.wait_console(r"Action => Save", 3, since)
            report.check(hidden["paused"] and bool(saved), "hiding the page saves and pauses the battle",
                         "time scale %s" % hidden["timeScale"])
            set_hidden(browser, False)
            time.sleep(0.3)
            before = game.state()["paused"]
            browser.key("Escape", "Escape")
            time.sleep(0.1)
            browser.key("Escape", "Escape", 0, "keyUp")
            toggled = game.wait_state(lambda s: s["paused"] != before, 3, "Escape's pause or resume")
            report.check(toggled["paused"] != before, "Escape pauses or resumes the battle",
                         "paused %s -> %s" % (before, toggled["paused"]))

        # A browser without WebGL2 gets a plain message, not a blank canvas.
        browser.page("Page.addScriptToEvaluateOnNewDocument", {"source":
            "(function(){var get=HTMLCanvasElement.prototype.getContext;HTMLCanvasElement.prototype.getContext="
            "function(kind){return kind==='webgl2'?null:get.apply(this,arguments);};})();"})
        browser.page("Page.navigate", {"url": base})
        text = wait_message(browser)
        report.check("WebGL2" in text, "without WebGL2 the page says so", repr(text))
        browser.screenshot(os.path.join(out, "7-no-webgl2.png"))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    busy_battle(base, out, report)

    # The loading bar on a slow line, then a data file the server does not have: the page names it.
    profile = tempfile.mkdtemp(prefix="kestrune-chromium-")
    browser = Browser(profile)
    try:
        loading_bar(browser, base, out, report)
        browser.page("Page.navigate", {"url": base + "without-data/"})
        text = wait_message(browser)
        report.check("kestrune_web.data" in text, "a failed fetch of the game's files names the file", repr(text))
        browser.screenshot(os.path.join(out, "8-missing-data.png"))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()


def loading_bar(browser, base, out, report):
    """The bar fills while the files come (about 2 s on a line of 1 MB/s) and the splash loads, then goes."""
    browser.page("Network.enable")
    browser.page("Network.emulateNetworkConditions", {"offline": False, "latency": 20,
                                                      "downloadThroughput": 1 << 20, "uploadThroughput": 1 << 20})
    since = len(browser.console)
    browser.page("Page.navigate", {"url": base})
    seen, shot = [], False
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and not browser.wait_console(r"Start menu after", 0, since):
        # Before the new page's document is in, there is no bar to read yet.
        width = browser.evaluate("(function(){var l=document.getElementById('loading'),f=document.getElementById('fill');"
                                 "return !l||!f ? null : l.style.display==='none' ? -1 : parseFloat(f.style.width)||0;})()")
        if width is not None and width >= 0:
            seen.append(width)
            if not shot and 10 < width < 50:
                browser.screenshot(os.path.join(out, "0-loading.png"))
                shot = True
        time.sleep(0.05)
    gone = browser.evaluate("document.getElementById('loading').style.display") == "none"
    between = sorted(set(round(w) for w in seen if 0 < w < 100))
    report.check(len(between) >= 3 and gone and seen == sorted(seen),
                 "the loading bar fills as the files come and the splash loads, then goes",
                 "%d readings, %d distinct between 0 and 100 %% (up to %s %%), %s" %
                 (len(seen), len(between), between[-1] if between else "-", "gone at the start menu" if gone else "still shown"))
    browser.page("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                      "downloadThroughput": -1, "uploadThroughput": -1})


def set_hidden(browser, hidden):
    """The page's visibility as a browser reports it when the tab goes to the back or comes forward."""
    browser.evaluate("(function(h){Object.defineProperty(document,'hidden',{configurable:true,get:function(){return h;}});"
                     "Object.defineProperty(document,'visibilityState',{configurable:true,get:function(){return h?'hidden':'visible';}});"
                     "document.dispatchEvent(new Event('visibilitychange'));})(%s)" % ("true" if hidden else "false"))


def crowded_wave():
    """Level 1's first wave as a hundred grunts in ten rows of ten, walking towards the board."""
    children = [{"template": "templates/battle/enemies/Grunt.json", "name": "Grunt%d" % (row * 10 + column),
                 "transform": {"position": [-2.25 + 0.5 * column, 0.0, -1.0 * row]}}
                for row in range(10) for column in range(10)]
    return json.dumps({"root": {"name": "Wave1", "components": [{"type": "Wave"}], "children": children}})


def busy_battle(base, out, report):
    """Frame times of a battle with a hundred enemies on the screen, logged by the page (?stats)."""
    profile = tempfile.mkdtemp(prefix="kestrune-chromium-")
    browser = Browser(profile)
    try:
        # The page's files are unpacked before the program starts; the crowded wave is written over the
        # first one then (the page's own script assigns Module, which the setter catches).
        browser.page("Page.addScriptToEvaluateOnNewDocument", {"source": """
            (function() {
              var wave = %s, kept;
              Object.defineProperty(window, 'Module', { configurable: true,
                get: function() { return kept; },
                set: function(m) {
                  kept = m;
                  m.onRuntimeInitialized = function() {
                    FS.writeFile('/assets/templates/battle/waves/Wave1.json', wave);
                  };
                } });
            })();""" % json.dumps(crowded_wave())})
        game = Game(browser)
        since, _, _ = game.open(base + "?debug&stats")
        time.sleep(0.5)
        browser.key("ShiftLeft", "Shift", 8)
        time.sleep(0.1)
        browser.key("KeyS", "S", 8)
        time.sleep(0.1)
        browser.key("KeyS", "S", 8, "keyUp")
        browser.key("ShiftLeft", "Shift", 0, "keyUp")
        started = browser.wait_console(r"New State => InGame", 10, since)
        if not report.check(bool(started), "the crowded battle starts with the debug key (left Shift with S)"):
            return
        since = len(browser.console)
        time.sleep(6.0)
        stats = [l for l in browser.console[since:] if "frame-stats " in l]
        for line in stats:
            report.note(line)
        crowd = max([int(m.group(1)) for m in (re.search(r"enemies=(\d+)", l) for l in stats) if m] or [0])
        report.check(len(stats) >= 4 and crowd == 100, "the frame times of a battle with a hundred enemies are logged",
                     "%d per-second lines, up to %d enemies alive" % (len(stats), crowd))
        busy = browser.screenshot(os.path.join(out, "4-busy-battle.png"))
        report.check(busy.distinct_colours() > 40, "the crowded battle is drawn")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def wait_message(browser, timeout=30):
    deadline = time.monotonic() + timeout
    text = ""
    while time.monotonic() < deadline:
        text = browser.evaluate("(function(){var m=document.getElementById('message');"
                                "return m && m.style.display==='flex' ? m.textContent : '';})()") or ""
        if text:
            break
        time.sleep(0.1)
    return text


def serve(site):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def translate_path(self, path):
            # /without-data/... is the site less its data file (the missing-file check).
            if path.startswith("/without-data/"):
                path = path[len("/without-data"):]
                if path.split("?")[0].endswith(".data"):
                    return os.path.join(site, "no-such-file")
            return super().translate_path(path)

        def log_message(self, *args):
            pass

    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), functools.partial(Handler, directory=site))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def measure_startup(site, runs):
    """Times from the start of the navigation to the start menu, each in a fresh browser (cold cache)."""
    server = serve(site)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    times = []
    for run in range(runs):
        profile = tempfile.mkdtemp(prefix="kestrune-chromium-")
        browser = Browser(profile)
        try:
            _, _, page_ms = Game(browser).open(base)
            times.append(page_ms)
            print("start-up run %d: start menu after %.0f ms" % (run + 1, page_ms), flush=True)
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    server.shutdown()
    times.sort()
    print("start-up: median %.0f ms, min %.0f, max %.0f over %d runs" % (times[len(times) // 2], times[0], times[-1], runs))
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--startup":
        return measure_startup(sys.argv[3], int(sys.argv[2]))
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    report = Report()
    try:
        play(site, out, report)
    except Failure as failure:
        report.check(False, "the run stopped", str(failure))
    print("screenshots in " + out, flush=True)
    print("web test: %s" % ("passed" if report.failed == 0 else "%d check(s) failed" % report.failed), flush=True)
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
