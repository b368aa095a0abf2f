#!/usr/bin/env python3
"""The browser game's main path in WebKit, the engine of every iPhone browser: Debian's WebKitGTK
MiniBrowser driven by WebKitWebDriver through selenium, on a virtual display (xvfb-run), served
on 127.0.0.1. First frame, presses speeding up the stream, a tear, a sale, a purchase kept over a
reload, and what differs from Chromium: no vibration call (the game says so once in its log and
plays on). WebKitGTK delivers W3C touch actions as mouse events, so the presses here are clicks;
touch itself is covered in Chromium (browser_test.py). The canvas's screenshot is kept.
Facts behind the set-up: /work/shared/notes/WEBKIT.md of the project's notes."""
import argparse
import gzip
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.common import utils
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.remote.remote_connection import RemoteConnection

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "web"))
sys.path.insert(0, str(HERE))
from browser import STALL_SECONDS, Site, brief, find_program, wait_for_play, report_checks, run_checks  # noqa: E402
from browser_test import BALLS_FOR_A_PURCHASE, play_area, spawn_rate  # noqa: E402

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# The driver has no console access: the page's copy collects what the console is told.
CONSOLE_CAPTURE = """<script>
  window.__console = [];
  ['log', 'info', 'warn', 'error'].forEach(function(level) {
    var original = console[level].bind(console);
    console[level] = function() {
      window.__console.push([level, Array.prototype.join.call(arguments, ' ')]);
      original.apply(null, arguments);
    };
  });
  window.addEventListener('error', function(event) { window.__console.push(['error', String(event.message)]); });
</script>"""
NO_VIBRATION_LINE = "no vibration in this browser: haptic presets are counted only"


def watched_site(folder, into):
    """The built game with the console capture in its page (and in the page's compressed copy,
    which the server and the service worker send)."""
    for entry in folder.iterdir():
        if entry.name in ("index.html", "index.html.gz"):
            continue
        (into / entry.name).symlink_to(entry)
    page = (folder / "index.html").read_text().replace("<head>", "<head>\n" + CONSOLE_CAPTURE, 1)
    (into / "index.html").write_text(page)
    (into / "index.html.gz").write_bytes(gzip.compress(page.encode(), mtime=0))
    return into


class WebKit:
    """WebKitWebDriver on a virtual display, and a MiniBrowser session through it."""

    def __init__(self):
        port = utils.free_port()
        environment = dict(os.environ, WEBKIT_DISABLE_DMABUF_RENDERER="1")
        driver = find_program("ROPEFALL_WEBKITDRIVER", ["WebKitWebDriver"])
        self.process = subprocess.Popen(
            [find_program("ROPEFALL_XVFB_RUN", ["xvfb-run"]), "-a", "-s", "-screen 0 1280x1024x24", driver,
             f"--port={port}", "--host=127.0.0.1"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + STALL_SECONDS
        while not utils.is_connectable(port, host="127.0.0.1"):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop_driver()
                raise RuntimeError(f"WebKitWebDriver did not open its port (exit {self.process.poll()})")
            time.sleep(0.05)
        RemoteConnection.set_timeout(STALL_SECONDS)  # without a display the session request would hang
        options = webdriver.WebKitGTKOptions()
        options.binary_location = os.environ.get("ROPEFALL_MINIBROWSER", MINIBROWSER)
        options.add_argument("--automation")
        options.set_capability("browserName", "MiniBrowser")
        try:
            self.driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
        except Exception:
            self.stop_driver()
            raise
        self.driver.set_window_size(540, 960)

    def stop_driver(self):
        # The virtual display, the driver and the browser it started are one process group.
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=20)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.stop_driver()

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def state(self):
        text = self.script("return typeof Module === 'object' && Module.calledRun && Module.ccall"
                           " ? Module.ccall('ropefall_state', 'string', [], []) : ''")
        return json.loads(text) if text else None

    def wait_for(self, what, condition, play_seconds=None, between=0.05, act=None):
        return wait_for_play(self.state, what, condition, play_seconds, between, act)

    def click(self, point):
        """A click at a point in CSS pixels from the canvas's top-left corner (W3C actions)."""
        canvas = self.driver.find_element("id", "canvas")
        size = canvas.size
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, point[0] - size["width"] / 2, point[1] - size["height"] / 2).click().perform()

    def key(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def console(self):
        return self.script("return window.__console || [];")


class WebKitPlay:
    def __init__(self, site, artifacts):
        self.site, self.artifacts = site, artifacts
        self.browser = WebKit()
        self.kept = None
        self.lines = []

    def close(self):
        self.browser.close()

    def tap(self):
        self.browser.click(play_area(self.browser.state()))

    def first_frame(self):
        self.browser.driver.get(self.site.url)
        state = self.browser.wait_for("the first frame", lambda s: s["frames"] >= 1 and "cash" in s, 30)
        mark = self.browser.script("const m = performance.getEntriesByName('ropefall-first-frame');"
                                   " return m.length ? m[0].startTime : null;")
        assert mark is not None, "no first-frame mark"
        webgl2 = self.browser.script("return document.getElementById('canvas').getContext('webgl2') instanceof"
                                     " WebGL2RenderingContext;")
        assert webgl2, "no WebGL2 canvas"
        return f"first frame {mark:.0f} ms after navigation, WebGL2, canvas {state['cssSize']} CSS px"

    def clicks_speed_up_the_stream(self):
        idle = spawn_rate(self.browser, None)
        clicked = spawn_rate(self.browser, self.tap)
        assert clicked > 1.5 * idle, f"clicks: {clicked:.1f} balls/s against {idle:.1f} without"
        return f"balls per second: {idle:.1f} idle, {clicked:.1f} clicking"

    def a_rope_tears(self):
        state = self.browser.wait_for("a tear", lambda s: s["ropesCut"] >= 1, 90, between=0.1, act=self.tap)
        return f"rope {state['cutRopeIds'][0]} torn at {state['cutSeconds'][0]:.1f} s of game time"

    def a_sale(self):
        state = self.browser.wait_for(f"{BALLS_FOR_A_PURCHASE} balls", lambda s: s["liveBalls"] >= BALLS_FOR_A_PURCHASE,
                                      180, between=0.1, act=self.tap)
        shot = self.browser.driver.find_element("id", "canvas").screenshot_as_png
        (self.artifacts / "webkit.png").write_bytes(shot)
        self.browser.key("s")
        sold = self.browser.wait_for("the sale", lambda s: s["sales"] >= 1, 10)
        assert sold["cash"] > state["cash"], f"cash {sold['cash']} after the sale"
        return f"S sold {state['liveBalls']} balls: cash {state['cash']} -> {sold['cash']}; kept webkit.png"

    def a_purchase_kept_over_a_reload(self):
        def close_any_house_ad():
            point = self.browser.state()["pressPoints"]["houseAdClose"]
            if point:
                self.browser.click(point)
        state = self.browser.wait_for("the income button", lambda s: s["pressPoints"]["incomeUpgrade"] is not None, 15,
                                      act=close_any_house_ad)
        self.browser.click(state["pressPoints"]["incomeUpgrade"])
        bought = self.browser.wait_for("the purchase", lambda s: s["incomeLevel"] == state["incomeLevel"] + 1, 10)
        kept = {"cash": bought["cash"], "incomeLevel": bought["incomeLevel"]}
        self.browser.wait_for("the saves in the browser's storage", lambda s: s["savesSettled"], 10)
        self.lines += self.browser.console()
        self.browser.driver.refresh()
        back = self.browser.wait_for("the game after the reload", lambda s: "cash" in s and not s["restoring"], 30)
        got = {"cash": back["cash"], "incomeLevel": back["incomeLevel"]}
        assert got == kept, f"after a reload {got}, before {kept}"
        return f"income level {kept['incomeLevel']} bought, cash {kept['cash']}: the same after a reload"

    def no_vibration_said_once(self):
        state = self.browser.wait_for("a ball's tick, counted", lambda s: s["softHaptics"] > 0, 10)
        lines = self.lines + self.browser.console()
        vibrate = self.browser.script("return typeof navigator.vibrate;")
        said = [text for _, text in lines if NO_VIBRATION_LINE in text]
        assert vibrate == "undefined", f"navigator.vibrate is {vibrate}"
        # Once a visit: the first visit and the one after the reload.
        assert len(said) == 2, f"said {len(said)} times over two visits"
        assert state["logErrors"] == 0, brief(state)
        errors = [text for level, text in lines if level == "error" or "[error]" in text]
        assert not errors, "console errors:\n  " + "\n  ".join(errors[:10])
        return f"no navigator.vibrate; said once a visit; {state['softHaptics']} ticks counted, no error"


CHECKS = [
    ("the first frame", WebKitPlay.first_frame),
    ("clicks speed up the stream", WebKitPlay.clicks_speed_up_the_stream),
    ("a rope tears", WebKitPlay.a_rope_tears),
    ("a sale raises the cash", WebKitPlay.a_sale),
    ("a purchase is kept over a reload", WebKitPlay.a_purchase_kept_over_a_reload),
    ("no vibration: said once, the game plays on", WebKitPlay.no_vibration_said_once),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path, help="the built game (build/web/site)")
    parser.add_argument("--artifacts", required=True, type=Path, help="where the screenshot goes")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="ropefall-webkit-") as folder:
        site = Site(watched_site(options.site.resolve(), Path(folder)))
        play = None
        try:
            play = WebKitPlay(site, options.artifacts)
            passed, failed = run_checks(CHECKS, play)
        except Exception as error:  # noqa: BLE001 - the browser did not start
            failed += 1
            print(f"FAILED starting WebKit: {error}", flush=True)
        finally:
            if play:
                play.close()
            site.stop()
    return report_checks("webkit", CHECKS, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
