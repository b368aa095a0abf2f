#!/usr/bin/env python3
"""What a phone player minds, in a real Chromium emulating a phone (390 x 844 CSS px, touch):
the loading screen on a slow line and the compressed files, the safe area of a notched screen,
the banner at every pixel density and the drawing size, the hint to turn the phone upright, the
haptic motor's share of a minute of play, the unsold pile over a reload, the time away played
forward, the privacy notice, the banner's house ad stopping time, the icons and a clean console.
One play runs through the checks in order; a failed check ends the run."""
import argparse
import io
import json
import sys
import tempfile
import urllib.request
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "web"))
sys.path.insert(0, str(HERE))
from browser import STEPS_PER_SECOND, Browser, Site, brief, report_checks, run_checks  # noqa: E402
from browser_test import play_area  # noqa: E402

PHONE = {"width": 390, "height": 844}
# A slow 4G line, as Chromium's DevTools throttle it: 150 ms, 1.6 Mbit/s down.
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}
# The most a mid-range phone is asked to fill (web_host.h).
MAX_DRAWING_PIXELS = 1600000
# A minute of play: this much tapping, then idle.
TAPPING_SECONDS, MINUTE = 20, 60
AWAY_SECONDS = 180
# Records each vibration call with its time, before the page's own scripts run.
VIBRATION_RECORDER = """
window.__vibrations = [];
navigator.vibrate = function(pattern) {
  window.__vibrations.push([performance.now(), Array.isArray(pattern) ? pattern[0] : pattern]);
  return true;
};
// The loading bar's every value as the page sets it, and whether the screen showed the game's
// name at a value between empty and full (a busy machine's polls could miss them all).
window.__loadingBar = {values: [], shownMidway: false};
new MutationObserver(records => {
  for (const record of records) {
    const value = +record.target.getAttribute('aria-valuenow');
    window.__loadingBar.values.push(value);
    const shown = getComputedStyle(record.target).display !== 'none' && !record.target.hidden
      && record.target.textContent.includes('ROPEFALL');
    if (shown && 0 < value && value < 100) window.__loadingBar.shownMidway = true;
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['aria-valuenow']});
window.__clockSkew = 0;
const realNow = Date.now;
Date.now = function() { return realNow() + window.__clockSkew; };
"""


AWAY_CLOCK_JUMP = """
const skew = %d;
let hidden = false;
window.addEventListener("visibilitychange", function jump() {
  if (document.hidden) { hidden = true; return; }
  if (!hidden) return;
  window.__clockSkew = skew;
  window.removeEventListener("visibilitychange", jump, true);
}, true);
"""


class PhonePlay:
    def __init__(self, site, profile, artifacts):
        self.site, self.url, self.artifacts = site, site.url, artifacts
        self.browser = Browser(profile)
        self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=VIBRATION_RECORDER)
        self.figures = {}
        self.kept = None

    def close(self):
        self.browser.close()

    def phone(self, ratio=3, width=PHONE["width"], height=PHONE["height"]):
        self.browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                         mobile=True)
        self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def started(self, what="the game", seconds=20):
        return self.browser.wait_for(what, lambda s: "cash" in s and s["frames"] >= 2 and not s["awayPlaying"], seconds)

    def press(self, name, seconds=5):
        state = self.browser.wait_for(f"the {name} button", lambda s: s["pressPoints"].get(name) is not None, seconds)
        self.browser.touch(state["pressPoints"][name])

    def close_notice(self):
        shown = self.browser.state()["notice"]
        self.press("noticeClose")
        try:
            self.browser.wait_for("the notice closed", lambda s: not s["notice"], 5)
        except AssertionError as error:
            point = self.browser.state()["pressPoints"]["noticeClose"]
            left, top = self.browser.canvas_origin()
            under = self.browser.script("const e = document.elementFromPoint(arguments[0], arguments[1]);"
                                        " return e ? e.id || e.tagName : null;", left + point[0], top + point[1])
            raise AssertionError(f"{error}; it showed {shown!r}, now {self.browser.state()['notice']!r};"
                                 f" under the press: {under}") from None

    # The checks, in order.

    def loading_shows_the_name_and_a_bar(self):
        raw = urllib.request.urlopen(self.url).read().decode()
        head = raw[:raw.index("<script")]
        assert "ROPEFALL" in head and 'role="progressbar"' in head, "the name and the bar come after the scripts"
        self.browser.cdp("Network.enable")
        self.browser.cdp("Network.emulateNetworkConditions", **SLOW_4G)
        self.phone()
        self.browser.open(self.url)
        picture = self.artifacts / "loading.png"
        pictured = []  # the loading screen, for a look: once shown, and once with the bar part-way

        def first_frame():
            look = self.browser.script(
                "const l = document.getElementById('loading');"
                "return {shown: !!l && getComputedStyle(l).display !== 'none' && !l.hidden,"
                " now: l ? +l.getAttribute('aria-valuenow') : -1,"
                " first: performance.getEntriesByName('ropefall-first-frame').length > 0};")
            if look["shown"] and not look["first"] and (not pictured or (0 < look["now"] < 60 and len(pictured) < 2)):
                picture.write_bytes(self.browser.driver.get_screenshot_as_png())
                pictured.append(look["now"])
            return look["first"]
        self.browser.wait_until("the first frame on the slow line", first_frame)
        self.browser.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                         uploadThroughput=-1)
        timings = self.browser.script(
            "const paint = performance.getEntriesByName('first-contentful-paint');"
            "const frame = performance.getEntriesByName('ropefall-first-frame');"
            "const code = performance.getEntriesByType('resource').filter(e => e.name.endsWith('ropefall.wasm'));"
            "return {paint: paint.length ? paint[0].startTime : null, frame: frame.length ? frame[0].startTime : null,"
            " encoded: code.length ? code[0].encodedBodySize : null, decoded: code.length ? code[0].decodedBodySize : null};")
        self.figures["slow4G"] = timings
        bar = self.browser.script("return window.__loadingBar;")
        seen = sorted(set(bar["values"]))
        assert any(0 < value < 100 for value in seen), f"the bar never moved between empty and full: {seen}"
        assert bar["shownMidway"], "no loading screen with the game's name while the bar moved"
        assert timings["frame"], "no first frame"
        assert timings["encoded"] and timings["encoded"] < 0.5 * timings["decoded"], f"the code came uncompressed: {timings}"
        # The screen fades out after the first frame; one that stays is never given up on by the page.
        self.browser.wait_until("the loading screen gone from over the game", lambda: self.browser.script(
            "return getComputedStyle(document.getElementById('loading')).display === 'none';"))
        return (f"name painted at {timings['paint']:.0f} ms, first frame at {timings['frame']:.0f} ms on slow 4G; "
                f"bar at {seen[:6]}...; code {timings['encoded']} bytes on the line for {timings['decoded']}")

    def files_are_kept_compressed(self):
        kept = self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => caches.open('ropefall')).then(cache => cache.keys()"
            ".then(keys => Promise.all(keys.map(k => cache.match(k).then(r => r.arrayBuffer())"
            ".then(b => [new URL(k.url).pathname, b.byteLength])))).then(done));")
        sizes = dict(kept)
        packed = (self.site.folder / "ropefall.wasm.gz").stat().st_size
        assert sizes.get("/ropefall.wasm.gz") == packed, f"the cache holds {sorted(sizes)}"
        assert "/ropefall.wasm" not in sizes, "the code is also kept unpacked"
        return f"the service worker keeps ropefall.wasm.gz ({packed} bytes) for {sorted(sizes)}"

    def controls_keep_inside_the_safe_area(self):
        insets = {"top": 47, "bottom": 34, "left": 0, "right": 0}
        self.browser.cdp("Emulation.setSafeAreaInsetsOverride", insets=insets)
        state = self.browser.wait_for("the canvas inside the safe area",
                                      lambda s: s["cssSize"][1] <= PHONE["height"] - insets["top"] - insets["bottom"], 5)
        rect = self.browser.script("const r = document.getElementById('canvas').getBoundingClientRect();"
                                   " return [r.left, r.top, r.right, r.bottom];")
        assert rect[1] >= insets["top"] - 0.5 and rect[3] <= PHONE["height"] - insets["bottom"] + 0.5, \
            f"canvas {rect} in the unsafe bands"
        self.browser.cdp("Emulation.setSafeAreaInsetsOverride", insets={"top": 0, "bottom": 0, "left": 0, "right": 0})
        return f"canvas {rect[0]:.0f},{rect[1]:.0f} to {rect[2]:.0f},{rect[3]:.0f} within insets {insets}; {state['cssSize']}"

    def one_banner_size_at_every_density(self):
        heights, lines = {}, []
        for ratio in (1, 2, 3):
            self.phone(ratio)
            self.browser.driver.refresh()
            state = self.browser.wait_for(f"the banner at {ratio}x", lambda s: s.get("bannerCssHeight"), 20)
            width, height = state["cssSize"]
            drawable = state["drawable"]
            heights[ratio] = state["bannerCssHeight"]
            assert drawable[0] * drawable[1] <= MAX_DRAWING_PIXELS, f"{ratio}x draws {drawable}"
            assert drawable == [round(width * state["pixelRatio"]), round(height * state["pixelRatio"])], state["drawable"]
            if width * height * ratio * ratio <= MAX_DRAWING_PIXELS:
                assert abs(state["pixelRatio"] - ratio) < 1e-6, f"{ratio}x drawn at {state['pixelRatio']}"
            lines.append(f"{ratio}x: banner {heights[ratio]:.1f} CSS px, drawing {drawable[0]}x{drawable[1]}"
                         f" ({state['pixelRatio']:.2f} px a CSS px)")
            self.figures[f"drawing{ratio}x"] = drawable
        assert max(heights.values()) - min(heights.values()) <= 1.0, f"banner heights {heights}"
        # A change of density alone, the page's size the same.
        self.phone(1)
        state = self.browser.wait_for("the drawing at 1x without a resize", lambda s: s["pixelRatio"] == 1, 5)
        lines.append(f"3x -> 1x at the same size: drawing {state['drawable']}")
        self.phone(3)
        self.browser.wait_for("the drawing back at 3x", lambda s: s["pixelRatio"] > 2, 5)
        return "; ".join(lines)

    def a_turned_phone_is_asked_to_turn_upright(self):
        shown = {}
        for name, (width, height) in (("landscape", (844, 390)), ("portrait", (390, 844))):
            self.phone(3, width, height)
            # Once the page has the new size its style follows the media query.
            self.browser.wait_until(f"the page at {width}x{height}", lambda w=width, h=height: self.browser.script(
                "return innerWidth === arguments[0] && innerHeight === arguments[1];", w, h))
            shown[name] = self.browser.script(
                "const t = document.getElementById('turn'); return getComputedStyle(t).display !== 'none'"
                " && t.textContent.includes('Turn your phone upright');")
        assert shown == {"landscape": True, "portrait": False}, f"the hint shows: {shown}"
        return "hint over the game in landscape, none upright"

    def the_motor_runs_under_a_tenth_of_a_minute(self):
        self.browser.driver.refresh()
        self.started()
        # A minute of the game's play, however fast the machine plays it; the motor's share is of
        # that minute (a busy machine's slower play asks no less of the motor per second of play).
        first = self.browser.state()
        start = self.browser.script("return performance.now();")
        played = lambda seconds: lambda s: s["steps"] - first["steps"] >= seconds * STEPS_PER_SECOND  # noqa: E731
        self.browser.wait_for("the tapping", played(TAPPING_SECONDS), between=0.07,
                              act=lambda: self.browser.touch(play_area(self.browser.state())))
        state = self.browser.wait_for("the rest of the minute", played(MINUTE))
        calls = self.browser.script("return window.__vibrations;")
        recorded = [call for call in calls if call[0] >= start]
        share = sum(ms for _, ms in recorded) / ((state["steps"] - first["steps"]) / STEPS_PER_SECOND * 1000)
        lengths = sorted({ms for _, ms in recorded})
        self.figures["browserMotorShare"] = share
        assert state["hapticProfile"] == "vibration", state["hapticProfile"]
        assert len(recorded) > 50, f"{len(recorded)} vibration calls"
        assert lengths == [8, 50] or lengths == [8], f"pulse lengths {lengths}"
        assert share < 0.10, f"the motor ran {share:.1%} of the minute"
        return (f"{len(recorded)} vibration calls ({lengths} ms) for {state['softHaptics']} ticks and "
                f"{state['heavyHaptics']} tears asked for: the motor ran {share:.1%} of {MINUTE} s of play")

    def the_pile_comes_back_after_a_reload(self):
        state = self.browser.wait_for("the pile kept in the browser's storage",
                                      lambda s: s["savesSettled"] and s["kept"]["balls"] > 20, 20)
        kept, before = state["kept"], state["liveBalls"]
        self.browser.driver.refresh()
        back = self.browser.wait_for("the pile back", lambda s: "cash" in s and s.get("restored") and not s["restoring"]
                                     and not s["awayPlaying"], 60)
        restored = back["restored"]
        assert restored["balls"] >= kept["balls"], f"kept {kept}, brought back {restored}"
        assert restored["balls"] <= before, f"more came back ({restored}) than lay there ({before})"
        assert back["liveBalls"] >= restored["balls"] and back["ballCountValue"] >= restored["countValue"], brief(back)
        assert len(back["cutRopeIds"]) >= restored["ropesCut"], back["cutRopeIds"]
        return f"{before} balls before the reload, the store held {kept}; back: {restored}, {back['liveBalls']} live"

    def the_time_away_is_played_forward(self):
        game = self.browser.driver.current_window_handle
        before = self.browser.state()
        # The clock jumps the moment the page is shown again, ahead of the game's own listener
        # (a capture on window runs before the document's): the save made on hiding keeps the
        # real time, however long the machine takes to switch tabs.
        self.browser.script(AWAY_CLOCK_JUMP % (AWAY_SECONDS * 1000))
        self.browser.driver.switch_to.new_window("tab")
        self.browser.wait_until("the new tab in front", lambda: self.browser.script(
            "return document.visibilityState === 'visible';"))
        self.browser.driver.close()
        self.browser.driver.switch_to.window(game)
        self.browser.cdp("Page.bringToFront")
        played = self.browser.wait_for("the time away played", lambda s: s.get("awayGains") and not s["awayPlaying"], 120)
        gains = played["awayGains"]
        assert AWAY_SECONDS - 1 <= gains["seconds"] <= AWAY_SECONDS + 30, gains
        assert gains["balls"] > 0 and played["liveBalls"] > before["liveBalls"], gains
        notice = played["notice"] or ""
        (self.artifacts / "away.png").write_bytes(self.browser.canvas_png())
        assert "WHILE YOU WERE AWAY" in notice and f"+{gains['balls']} balls" in notice, notice
        self.close_notice()
        return f"{gains['seconds']:.0f} s away brought {gains}; the notice: {notice.splitlines()[1:]}"

    def the_privacy_notice_opens(self):
        self.press("settings")
        self.press("privacyPolicy")
        state = self.browser.wait_for("the privacy notice", lambda s: s["notice"] and "PRIVACY" in s["notice"], 5)
        for told in ("analytics.jsonl", "house ads", "this browser's storage for this site", "clear this site's data"):
            assert told in state["notice"], f"{told} missing in {state['notice']}"
        shot = self.browser.canvas_png()
        (self.artifacts / "privacy.png").write_bytes(shot)
        self.close_notice()
        self.press("closeSettings")
        return f"{len(state['notice'].splitlines())} lines, kept as privacy.png"

    def a_banner_tap_stops_time(self):
        self.press("banner")
        state = self.browser.wait_for("the banner's house ad", lambda s: s["pressPoints"]["houseAdClose"], 10)
        # A second and a half of frames (at 60 a second) drawn under the ad.
        later = self.browser.wait_for("frames under the house ad", lambda s: s["frames"] >= state["frames"] + 90)
        assert abs(later["gameSeconds"] - state["gameSeconds"]) < 0.05, \
            f"game time ran on under the house ad: {state['gameSeconds']} -> {later['gameSeconds']}"
        self.press("houseAdClose")
        self.browser.wait_for("the game running again", lambda s: s["gameSeconds"] > later["gameSeconds"] + 0.5, 10)
        return f"game time held at {later['gameSeconds']:.2f} s while the house ad was up"

    def the_icons_are_drawn_as_icons(self):
        manifest = json.loads((self.site.folder / "manifest.webmanifest").read_text())
        assert manifest.get("id"), "no manifest id"
        purposes = {icon["purpose"]: icon for icon in manifest["icons"]}
        assert "maskable" in purposes and "any" in purposes, purposes
        parsed = self.browser.cdp("Page.getAppManifest")
        assert not parsed.get("errors"), parsed.get("errors")
        shapes = []
        for icon in manifest["icons"]:
            picture = Image.open(io.BytesIO((self.site.folder / icon["src"]).read_bytes())).convert("RGBA")
            size = picture.size[0]
            assert picture.size == tuple(int(n) for n in icon["sizes"].split("x")), icon
            corner = picture.getpixel((1, 1))[3]
            middle = picture.getpixel((size // 2, size // 2))[3]
            if icon["purpose"] == "maskable":
                # Opaque to the edges; the picture inside the middle, where every mask keeps it.
                assert corner == 255, f"{icon['src']} has clear corners"
                edge = picture.crop((0, 0, size, size // 8)).convert("RGB").getcolors(size * size)
                assert len(edge) < 200, f"{icon['src']}: the picture reaches the mask's edge"
            else:
                assert corner == 0 and middle == 255, f"{icon['src']}: a rounded square, corners clear"
            shapes.append(f"{icon['src']} {icon['purpose']}")
        return "; ".join(shapes)

    def a_clean_console(self):
        self.browser.read_console()
        lines = [text for _, text in self.browser.console]
        assert any("LevelManager Start" in text for text in lines), "no game line in the console"
        audio = [text for text in lines if "AudioContext was not allowed to start" in text]
        assert not audio, audio[0]
        errors = [text for level, text in self.browser.console if level == "SEVERE" or "[error]" in text]
        assert not errors, "console errors:\n  " + "\n  ".join(errors[:10])
        return f"{len(lines)} console lines, no error, no AudioContext warning"


CHECKS = [
    ("the name and a loading bar from the first byte, compressed", PhonePlay.loading_shows_the_name_and_a_bar),
    ("the service worker keeps the files compressed", PhonePlay.files_are_kept_compressed),
    ("every control inside the safe area", PhonePlay.controls_keep_inside_the_safe_area),
    ("one banner size and a bounded drawing at 1x, 2x, 3x", PhonePlay.one_banner_size_at_every_density),
    ("a turned phone is asked to turn upright", PhonePlay.a_turned_phone_is_asked_to_turn_upright),
    ("the haptic motor runs under a tenth of a minute", PhonePlay.the_motor_runs_under_a_tenth_of_a_minute),
    ("the unsold pile comes back after a reload", PhonePlay.the_pile_comes_back_after_a_reload),
    ("the time away is played forward and told", PhonePlay.the_time_away_is_played_forward),
    ("the privacy notice opens in the game", PhonePlay.the_privacy_notice_opens),
    ("a tap on the banner stops time", PhonePlay.a_banner_tap_stops_time),
    ("the icons are drawn as icons", PhonePlay.the_icons_are_drawn_as_icons),
    ("a clean console", PhonePlay.a_clean_console),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path, help="the built game (build/web/site)")
    parser.add_argument("--artifacts", required=True, type=Path, help="where the screenshots and figures go")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    (options.artifacts / "loading.png").unlink(missing_ok=True)
    site = Site(options.site)
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="ropefall-phone-") as profile:
        play = PhonePlay(site, profile, options.artifacts)
        try:
            passed, failed = run_checks(CHECKS, play)
        finally:
            play.close()
            site.stop()
    (options.artifacts / "phone_figures.json").write_text(json.dumps(play.figures, indent=2) + "\n")
    return report_checks("phone", CHECKS, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
