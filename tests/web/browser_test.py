#!/usr/bin/env python3
"""The browser game in a real Chromium: served on 127.0.0.1, driven through touches, clicks and
keys, read through the game's exported state query. One play runs through the checks in order
(each needs the one before); a failed check ends the run. Every wait for the game counts in its
own play time (tests/web/browser.py), so the verdict is the same on a machine as busy as any."""
import argparse
import json
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "web"))
import png  # noqa: E402
from browser import STEPS_PER_SECOND, Browser, Site, brief, css_rgb, report_checks, run_checks  # noqa: E402

# What the game does within this much of its play once it has started: its game scene, a refit,
# what a press does. (How fast the first picture comes is measured by bench/web.)
SOON = 10
# Rates of spawning are compared over windows this long of play.
RATE_WINDOW_SECONDS = 2.5
# A full pile of the first kind: its sale pays for the first income upgrades (10, then 150).
BALLS_FOR_A_PURCHASE = 330
# The canvas's picture must hold at least this many colours: shading, trails, text.
PICTURE_COLOURS = 500


def play_area(state):
    """Where a tap on the play area lands, in CSS pixels of the canvas (the game says)."""
    return tuple(state["pressPoints"]["playArea"])


def spawn_rate(browser, press):
    """Balls spawned per game second over RATE_WINDOW_SECONDS of play, pressing between polls (or
    not at all)."""
    first = browser.state()
    window = RATE_WINDOW_SECONDS * STEPS_PER_SECOND
    last = browser.wait_for("a window of play", lambda s: s["steps"] - first["steps"] >= window, between=0.1, act=press)
    return (last["liveBalls"] - first["liveBalls"]) / max(last["gameSeconds"] - first["gameSeconds"], 1e-6)


def fills_one_side(size, width, height):
    """The canvas fits the page and reaches across it one way (it keeps a portrait shape)."""
    fits = size[0] <= width + 0.5 and size[1] <= height + 0.5
    return fits and (abs(size[0] - width) <= 1 or abs(size[1] - height) <= 1)


class Play:
    def __init__(self, site, profile, artifacts):
        self.site, self.url, self.profile, self.artifacts = site, site.url, profile, artifacts
        self.browser = Browser(profile)
        self.figures = {}
        self.kept = None  # cash and income level after the purchase

    def close(self):
        self.browser.close()

    def tap(self):
        self.browser.touch(play_area(self.browser.state()))

    # The checks, in order.

    def loads_and_draws(self):
        started = time.monotonic()
        self.browser.open(self.url)
        state = self.browser.wait_for("the first frame", lambda s: s["frames"] >= 1, SOON)
        mark = self.browser.script("const m = performance.getEntriesByName('ropefall-first-frame');"
                                   " return m.length ? m[0].startTime : null;")
        self.figures["firstFrameMs"] = mark
        assert mark is not None, "no first-frame mark"
        return f"first frame {mark:.0f} ms after navigation ({time.monotonic() - started:.1f} s to the first poll), {brief(state)}"

    def webgl2_canvas(self):
        webgl2 = self.browser.script("const gl = document.getElementById('canvas').getContext('webgl2');"
                                     " return gl instanceof WebGL2RenderingContext && !gl.isContextLost();")
        assert webgl2, "the canvas has no live WebGL2 context"
        state = self.browser.state()
        ratio = self.browser.script("return window.devicePixelRatio;")
        width, height = state["cssSize"]
        assert 9 / 21 - 1e-3 <= width / height <= 9 / 16 + 1e-3, f"canvas {width}x{height} is not a portrait phone shape"
        assert state["drawable"] == [round(width * ratio), round(height * ratio)], \
            f"drawable {state['drawable']} is not the CSS size {width}x{height} times the pixel ratio {ratio}"
        assert self.browser.canvas_pixels() == state["drawable"], \
            f"the canvas holds {self.browser.canvas_pixels()} pixels, the game draws {state['drawable']}"
        assert state["drawCalls"] > 0, "nothing drawn"
        # The game itself colours the page around the canvas (the stylesheet's colour does not
        # count): at the top of the shaft, in the installed app's theme colour.
        theme = json.loads((self.site.folder / "manifest.webmanifest").read_text())["theme_color"]
        # The game scene's first frames give it (the start-up scene before it has no shaft).
        state = self.browser.wait_for("the page coloured at the top of the shaft", lambda s: s["pageColour"]
                                      and "rgb({}, {}, {})".format(*s["pageColour"]) == css_rgb(theme), SOON)
        given = "rgb({}, {}, {})".format(*state["pageColour"])
        page = self.browser.page_colours()
        assert page == {"inline": given, "computed": given}, f"the game gave the page {given}; the page shows {page}"
        assert given == css_rgb(theme), f"at the top the page is {given}, the manifest's theme {theme}"
        page = given
        return (f"WebGL2, canvas {width:.0f}x{height:.0f} CSS px, drawable {state['drawable']}, "
                f"{state['drawCalls']} draw calls, page {page}")

    def refits_on_resize(self):
        # A phone turned on its side and back, on a screen of two pixels per CSS pixel.
        shapes = []
        for width, height in ((800, 400), (400, 800)):
            self.browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                             deviceScaleFactor=2, mobile=True)
            state = self.browser.wait_for(f"the canvas refitted to {width}x{height}",
                                          lambda s, w=width, h=height: fills_one_side(s["cssSize"], w, h), SOON)
            css_width, css_height = state["cssSize"]
            assert css_width <= width and css_height <= height, f"canvas {state['cssSize']} outside {width}x{height}"
            assert 9 / 21 - 1e-3 <= css_width / css_height <= 9 / 16 + 1e-3, f"canvas {state['cssSize']} not portrait"
            assert state["drawable"] == [round(css_width * 2), round(css_height * 2)], \
                f"drawable {state['drawable']} for {state['cssSize']} at two pixels per CSS pixel"
            assert self.browser.canvas_pixels() == state["drawable"], \
                f"the canvas holds {self.browser.canvas_pixels()} pixels, the game draws {state['drawable']}"
            shapes.append(f"{width}x{height} -> {css_width:.0f}x{css_height:.0f} CSS, {state['drawable']} pixels")
        self.browser.cdp("Emulation.clearDeviceMetricsOverride")
        self.browser.wait_for("the canvas back in the window", lambda s: s["drawable"][0] == round(s["cssSize"][0]),
                              SOON)
        return "; ".join(shapes)

    def presses_speed_up_the_stream(self):
        idle = spawn_rate(self.browser, None)
        touched = spawn_rate(self.browser, self.tap)
        clicked = spawn_rate(self.browser, lambda: self.browser.click(play_area(self.browser.state())))
        assert touched > 1.5 * idle, f"touches: {touched:.1f} balls/s against {idle:.1f} without"
        assert clicked > 1.5 * idle, f"clicks: {clicked:.1f} balls/s against {idle:.1f} without"
        # The page's audio starts as the browser lets it, a little after the first touch.
        self.browser.wait_for("the sound after the first touch", lambda s: s["audioPlaying"], SOON)
        return f"balls per second: {idle:.1f} idle, {touched:.1f} touching, {clicked:.1f} clicking; sound playing"

    def a_rope_tears(self):
        state = self.browser.wait_for("a tear", lambda s: s["ropesCut"] >= 1, 60, between=0.1, act=self.tap)
        assert state["heavyHaptics"] >= 1, "no heavy haptic pulse at the tear"
        return f"rope {state['cutRopeIds'][0]} torn at {state['cutSeconds'][0]:.1f} s of game time"

    def a_sale_raises_the_cash(self):
        state = self.browser.wait_for(f"{BALLS_FOR_A_PURCHASE} balls", lambda s: s["liveBalls"] >= BALLS_FOR_A_PURCHASE,
                                      150, between=0.1, act=self.tap)
        cash = state["cash"]
        self.figures["tickMsAtThePile"] = state["tickMs"]
        self.browser.key("KeyS", "s")
        sold = self.browser.wait_for("the sale", lambda s: s["sales"] >= 1, SOON)
        assert sold["cash"] > cash, f"cash {sold['cash']} after the sale, {cash} before"
        return f"S sold {state['liveBalls']} balls: cash {cash} -> {sold['cash']}"

    def buying_an_income_upgrade(self):
        def close_any_house_ad():
            point = self.browser.state()["pressPoints"]["houseAdClose"]
            if point:
                self.browser.click(point)
        state = self.browser.wait_for("the income button", lambda s: s["pressPoints"]["incomeUpgrade"] is not None, SOON,
                                      act=close_any_house_ad)
        self.browser.click(state["pressPoints"]["incomeUpgrade"])
        bought = self.browser.wait_for("the purchase", lambda s: s["incomeLevel"] == state["incomeLevel"] + 1, SOON)
        assert bought["cash"] < state["cash"], "the purchase cost nothing"
        self.kept = {"cash": bought["cash"], "incomeLevel": bought["incomeLevel"]}
        return f"income level {bought['incomeLevel']} bought: cash {state['cash']} -> {bought['cash']}"

    def wait_for_saves(self):
        # The store writes at the end of the frame; the copy to the browser's storage follows.
        self.browser.wait_until("the saved purchase in the browser's storage", lambda: self.browser.state()["savesSettled"])

    def expect_kept(self, what):
        # The shop's figures appear once the start-up scene has handed over to the game scene.
        state = self.browser.wait_for(f"the game {what}", lambda s: "cash" in s, SOON)
        got = {"cash": state["cash"], "incomeLevel": state["incomeLevel"]}
        assert got == self.kept, f"{what}: {got}, before {self.kept}"
        return f"{what}: cash {got['cash']}, income level {got['incomeLevel']}"

    def a_reload_keeps_them(self):
        self.wait_for_saves()
        self.browser.driver.refresh()
        return self.expect_kept("after a reload")

    def installable(self):
        registration = self.browser.wait_until("an active service worker", lambda: self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.getRegistration().then("
            " r => done(r && r.active ? {scope: r.scope} : null), e => done(null));"))
        manifest = self.browser.cdp("Page.getAppManifest")
        assert not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}"
        parsed = json.loads(manifest["data"])
        for key, value in (("name", "Ropefall"), ("display", "fullscreen"), ("orientation", "portrait")):
            assert parsed.get(key) == value, f"manifest {key}: {parsed.get(key)!r}"
        sizes = sorted(icon["sizes"] for icon in parsed["icons"])
        for icon in parsed["icons"]:
            fetched = self.browser.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "fetch(arguments[0]).then(r => r.ok ? r.arrayBuffer() : null).then(b => done(b ? b.byteLength : 0));",
                icon["src"])
            assert fetched > 0, f"icon {icon['src']} does not load"
        return f"service worker active at {registration['scope']}; manifest parses, icons {sizes}"

    def starts_offline(self):
        self.site.stop()
        try:
            self.browser.driver.refresh()
            return self.expect_kept("with the server gone, from the service worker")
        finally:
            self.site.start()

    def a_new_browser_keeps_them(self):
        self.wait_for_saves()
        self.browser.close()
        self.browser = Browser(self.profile)
        self.browser.open(self.url)
        return self.expect_kept("in a new browser on the same profile")

    def a_real_picture(self):
        self.browser.wait_for("a few frames", lambda s: s["frames"] >= 30, SOON)
        shot = self.browser.canvas_png()
        path = self.artifacts / "canvas.png"
        path.write_bytes(shot)
        colours = len(png.read(shot).colours())
        assert colours >= PICTURE_COLOURS, f"the canvas shows {colours} colours"
        return f"{colours} colours, kept as {path}"

    def sell_once(self):
        """Taps until there is something to sell, closing any house ad, and sells with S."""
        def play_and_sell():
            close = self.browser.state()["pressPoints"]["houseAdClose"]
            if close:
                self.browser.click(close)
                return
            self.tap()
            self.browser.key("KeyS", "s")
        sales = self.browser.state()["sales"]
        return self.browser.wait_for("a sale", lambda s: s["sales"] > sales, 60, between=0.1, act=play_and_sell)

    def refused_saves_are_said_once_and_shown(self):
        # The browser's storage refuses every write, as a full quota does: two saves fail, the
        # console says so once and the page tells the player; then it takes them again.
        notice = "return document.getElementById('saves').hidden ? null : document.getElementById('saves').textContent;"
        refusals = "return Module.ropefallSaveFailures || 0;"
        self.browser.read_console()
        assert self.browser.script(notice) is None, "the notice shows while the saves are kept"
        self.browser.script("window.ropefallPut = IDBObjectStore.prototype.put;"
                            "IDBObjectStore.prototype.put = function() {"
                            " throw new DOMException('the test fills the storage', 'QuotaExceededError'); };")
        for refused in (1, 2):
            self.sell_once()
            self.browser.wait_until(f"save {refused} refused", lambda r=refused: self.browser.script(refusals) >= r)
        shown = self.browser.script(notice)
        assert shown == "Progress is not being saved", f"the page shows {shown!r}"
        said = [text for _, text in self.browser.read_console() if "cannot write to the browser storage" in text]
        assert len(said) == 1, f"the console said it {len(said)} times: {said}"
        self.browser.script("IDBObjectStore.prototype.put = window.ropefallPut;")
        self.sell_once()
        self.wait_for_saves()
        assert self.browser.script(notice) is None, "the notice stays once the saves are kept again"
        return f"{self.browser.script(refusals)} refused writes said once: {said[0]!r}; shown, then gone"

    def no_errors_in_the_console(self):
        self.browser.read_console()
        # The console is really read: the game's own start-up line is there.
        assert any("LevelManager Start" in text for _, text in self.browser.console), "no game line in the console"
        errors = [text for level, text in self.browser.console if level == "SEVERE" or "[error]" in text]
        assert not errors, "console errors:\n  " + "\n  ".join(errors[:10])
        state = self.browser.state()
        assert state["logErrors"] == 0, f"{state['logErrors']} error lines in the game's log"
        return f"{len(self.browser.console)} console lines, none an error"


CHECKS = [
    ("the page loads and draws", Play.loads_and_draws),
    ("the canvas is WebGL2, portrait and sharp", Play.webgl2_canvas),
    ("the canvas refits to a turned, denser screen", Play.refits_on_resize),
    ("touches and clicks speed up the stream", Play.presses_speed_up_the_stream),
    ("a rope tears", Play.a_rope_tears),
    ("a sale raises the cash", Play.a_sale_raises_the_cash),
    ("an income upgrade is bought", Play.buying_an_income_upgrade),
    ("a reload keeps cash and income level", Play.a_reload_keeps_them),
    ("installable: service worker and manifest", Play.installable),
    ("it starts offline", Play.starts_offline),
    ("a new browser keeps cash and income level", Play.a_new_browser_keeps_them),
    ("the canvas is a real picture", Play.a_real_picture),
    ("no error in the console", Play.no_errors_in_the_console),
    ("refused saves are said once and shown on the page", Play.refused_saves_are_said_once_and_shown),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path, help="the built game (build/web/site)")
    parser.add_argument("--artifacts", required=True, type=Path, help="where the screenshot and figures go")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    site = Site(options.site)
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="ropefall-chromium-") as profile:
        play = Play(site, profile, options.artifacts)
        try:
            passed, failed = run_checks(CHECKS, play)
        finally:
            play.close()
            site.stop()
    (options.artifacts / "figures.json").write_text(json.dumps(play.figures, indent=2) + "\n")
    return report_checks("browser", CHECKS, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
