#!/usr/bin/env python3
"""The browser host's own behaviours in a real Chromium: saves written when the page is hidden or
left, the game in the background while hidden, a touch whose unchanged fingers do not press again,
a save asked while one is being written, the "saves settled" flag, the page's colour around the
canvas as the shaft darkens, and the game's sound and haptics reaching the page. One play runs through the checks in order; a failed check ends the
run. The browser's storage is read and changed directly through IndexedDB, where the host keeps
the data folder (IDBFS: one record per file, keyed by its path)."""
import argparse
import json
import sys
import tempfile
from pathlib import Path

from browser import Browser, Site, brief, css_rgb, report_checks, run_checks
from browser_test import SOON

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "web"))
import png  # noqa: E402

# A real picture on the canvas holds at least this many colours (as tests/web/browser_test.py).
PICTURE_COLOURS = 500
# Page animation frames the game must sit through while it is told the page is hidden.
PAGE_FRAMES_WHILE_HIDDEN = 30
SAVE = "/ropefall/prefs.json"

# Page-side helpers, installed once the game runs. ropefallSaves reads and deletes records of the
# saves' IndexedDB; ropefallHold, while on, keeps every write transaction to it open (a chain of
# harmless reads inside it), so a write stays "being written" until the test lets it go.
PAGE_HELPERS = """
window.ropefallSaves = {
  withStore(mode, use) {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('/ropefall');
      request.onerror = () => reject(String(request.error));
      request.onsuccess = () => {
        const db = request.result;
        const transaction = db.transaction(['FILE_DATA'], mode);
        let answer = null;
        use(transaction.objectStore('FILE_DATA'), value => { answer = value; });
        transaction.oncomplete = () => { db.close(); resolve(answer); };
        transaction.onerror = () => { db.close(); reject(String(transaction.error)); };
      };
    });
  },
  read(path) {
    return this.withStore('readonly', (store, answer) => {
      const get = store.get(path);
      get.onsuccess = () => answer(get.result ? new TextDecoder().decode(get.result.contents) : null);
    });
  },
  remove(path) { return this.withStore('readwrite', store => store.delete(path)); },
};
window.ropefallHold = {on: false, held: 0};
// Writes that reached the storage, and writes that began as the one before them ended (in the
// same task: a write asked meanwhile, run at once).
// A write of the saves starts by reading what the storage holds: `begun` counts those.
window.ropefallWrites = {begun: 0, completed: 0, followedAtOnce: 0};
let writeJustEnded = false;
const openTransaction = IDBDatabase.prototype.transaction;
IDBDatabase.prototype.transaction = function(stores, mode, ...rest) {
  const transaction = openTransaction.call(this, stores, mode, ...rest);
  if (mode !== 'readwrite') {
    window.ropefallWrites.begun++;
    if (writeJustEnded) window.ropefallWrites.followedAtOnce++;
    return transaction;
  }
  transaction.addEventListener('complete', () => {
    window.ropefallWrites.completed++;
    writeJustEnded = true;
    setTimeout(() => { writeJustEnded = false; }, 0);
  });
  if (window.ropefallHold.on) {
    window.ropefallHold.held++;
    const store = transaction.objectStore([].concat(stores)[0]);
    const spin = () => { if (window.ropefallHold.on) store.count().onsuccess = spin; };
    spin();
  }
  return transaction;
};
// What the game hands the page to play: sound buffers (and their loudest sample) and buzzes.
// A buffer that starts before the one before it ends overlaps it; a sample that is not a number
// in [-1, 1] is not sound.
window.ropefallOutput = {buffers: 0, peak: 0, notSound: 0, overlaps: 0, buzzes: []};
let queuedUntil = 0;
const startSource = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function(...args) {
  const output = window.ropefallOutput;
  output.buffers++;
  for (let c = 0; this.buffer && c < this.buffer.numberOfChannels; ++c)
    for (const sample of this.buffer.getChannelData(c)) {
      if (!(Math.abs(sample) <= 1)) output.notSound++;
      else output.peak = Math.max(output.peak, Math.abs(sample));
    }
  const when = args[0] || 0;
  if (this.buffer) {
    if (when < queuedUntil - 1e-4) output.overlaps++;
    queuedUntil = Math.max(queuedUntil, when + this.buffer.duration);
  }
  return startSource.apply(this, args);
};
if (typeof navigator.vibrate === 'function') {
  const vibrate = navigator.vibrate.bind(navigator);
  navigator.vibrate = milliseconds => { window.ropefallOutput.buzzes.push(milliseconds); return vibrate(milliseconds); };
}
window.ropefallPageFrames = 0;
(function count() { window.ropefallPageFrames++; requestAnimationFrame(count); })();
"""


def luminance(rgb):
    red, green, blue = rgb
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


class Play:
    def __init__(self, site, profile):
        self.site, self.browser = site, Browser(profile)
        self.top_colour = None

    def close(self):
        self.browser.close()

    def state(self):
        return self.browser.state()

    def wait_for(self, what, condition, play_seconds=SOON, act=None):
        """As Browser.wait_for; what the host was just told (a press, a hidden page, a released
        write) it answers within SOON of play."""
        return self.browser.wait_for(what, condition, play_seconds, act=act)

    def stored_save(self):
        """prefs.json as the browser's storage holds it (parsed), or None."""
        text = self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "ropefallSaves.read(arguments[0]).then(done, e => done({error: e}));", SAVE)
        if isinstance(text, dict):
            raise AssertionError(f"cannot read the browser's storage: {text['error']}")
        return json.loads(text) if text else None

    def forget_stored_save(self):
        """Takes prefs.json out of the browser's storage (the page's files keep it)."""
        error = self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "ropefallSaves.remove(arguments[0]).then(() => done(null), e => done(String(e)));", SAVE)
        assert error is None, f"cannot change the browser's storage: {error}"
        assert self.stored_save() is None, "the save is still in the browser's storage"

    def wait_for_stored_save(self, what):
        return self.browser.wait_until(f"{what}: the save in the browser's storage", self.stored_save)

    def press(self, name):
        point = self.wait_for(f"the {name} button", lambda s: s["pressPoints"][name] is not None)["pressPoints"][name]
        self.browser.click(point)

    def fingers(self, kind, points):
        """A touch event of the given kind with these fingers on the canvas: (id, (x, y)) in CSS
        pixels from its top-left corner. The browser works out which of them changed: a finger
        not listed again is lifted; touchEnd lifts all."""
        left, top = self.browser.canvas_origin()
        touch_points = [{"x": left + x, "y": top + y, "id": finger} for finger, (x, y) in points]
        self.browser.cdp("Input.dispatchTouchEvent", type=kind, touchPoints=touch_points)

    def frames_later(self, count):
        """The state once the game has run `count` more frames."""
        start = self.state()["frames"]
        return self.wait_for(f"{count} more frames", lambda s: s["frames"] >= start + count)

    def window_state(self, state):
        window = self.browser.cdp("Browser.getWindowForTarget")["windowId"]
        self.browser.cdp("Browser.setWindowBounds", windowId=window, bounds={"windowState": state})

    def told_hidden(self, hidden):
        """What the page's visibility event tells the host, while the browser keeps the page
        animating (the event is the page's own, its state answered as hidden)."""
        self.browser.script(
            "const hidden = arguments[0];"
            "Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});"
            "Object.defineProperty(document, 'visibilityState', {configurable: true,"
            " get: () => hidden ? 'hidden' : 'visible'});"
            "document.dispatchEvent(new Event('visibilitychange'));"
            "if (!hidden) { delete document.hidden; delete document.visibilityState; }", hidden)

    # The checks, in order.

    def starts(self):
        self.browser.open(self.site.url)
        state = self.wait_for("the game scene", lambda s: s["frames"] >= 1 and "cash" in s)
        # Presses reach the canvas once the page's loading screen has gone from over it.
        self.wait_for("the loading screen gone", lambda s: self.browser.script(
            "const cover = document.getElementById('loading'); return !cover || cover.hidden;"))
        self.browser.script(PAGE_HELPERS)
        self.wait_for_stored_save("the first start")
        return brief(state)

    def colours_the_page_at_the_top(self):
        theme = json.loads((self.site.folder / "manifest.webmanifest").read_text())["theme_color"]
        # The game scene's first frames give it (the start-up scene before it has no shaft).
        state = self.wait_for("the page coloured at the top of the shaft", lambda s: s["pageColour"]
                              and "rgb({}, {}, {})".format(*s["pageColour"]) == css_rgb(theme))
        given = "rgb({}, {}, {})".format(*state["pageColour"])
        page = self.browser.page_colours()
        assert page == {"inline": given, "computed": given}, f"the game gave the page {given}; the page shows {page}"
        meta = self.browser.script("return document.querySelector('meta[name=\"theme-color\"]').content;")
        assert meta.replace(" ", "") == given.replace(" ", ""), f"theme-color {meta}, the page {given}"
        self.top_colour = state["pageColour"]
        return f"page and theme-color {given}"

    def unchanged_fingers_press_once(self):
        play = tuple(self.state()["pressPoints"]["playArea"])
        beside = (play[0] + 40, play[1])
        before = self.state()["presses"]
        counts = []
        steps = [
            ("touchStart", [(1, play)], 1, "a first finger presses"),
            ("touchStart", [(1, play), (2, beside)], 1, "a second finger presses, the first does not again"),
            ("touchMove", [(1, (play[0], play[1] + 10)), (2, beside)], 0, "moving fingers press nothing"),
            ("touchMove", [(2, beside)], 0, "lifting one presses nothing"),  # the first is gone from the list
            ("touchStart", [(2, beside), (3, play)], 1, "a new finger beside a held one presses once"),
            ("touchEnd", [], 0, "lifting the rest presses nothing"),
        ]
        for kind, points, adds, what in steps:
            expected = before + adds
            self.fingers(kind, points)
            self.frames_later(3)  # the event's frame has passed
            presses = self.state()["presses"]
            assert presses == expected, f"{what}: {presses - before} presses, not {adds}"
            counts.append(adds)
            before = presses
        return f"presses per event: {counts}"

    def only_the_left_button_and_the_space_bar_press(self):
        play = tuple(self.state()["pressPoints"]["playArea"])
        left, top = self.browser.canvas_origin()
        at = {"x": left + play[0], "y": top + play[1], "clickCount": 1}

        def click(button):
            for kind in ("mousePressed", "mouseReleased"):
                self.browser.cdp("Input.dispatchMouseEvent", type=kind, button=button, **at)

        def key(code, name, repeat=False):
            self.browser.cdp("Input.dispatchKeyEvent", type="keyDown", code=code, key=name, autoRepeat=repeat)
            self.browser.cdp("Input.dispatchKeyEvent", type="keyUp", code=code, key=name)

        steps = [
            (lambda: click("left"), 1, "a left click"),
            (lambda: click("right"), 0, "a right click"),
            (lambda: click("middle"), 0, "a middle click"),
            (lambda: key("Space", " "), 1, "the space bar"),
            (lambda: key("Space", " ", repeat=True), 0, "the space bar held (a repeat)"),
            (lambda: key("KeyQ", "q"), 0, "a key the game has no use for"),
        ]
        before = self.state()["presses"]
        for act, adds, what in steps:
            act()
            self.frames_later(3)
            presses = self.state()["presses"]
            assert presses == before + adds, f"{what}: {presses - before} presses, not {adds}"
            before = presses
        return "left click and space press once; right and middle clicks, a repeat and other keys do not"

    def a_save_asked_while_one_is_written_follows_it(self):
        # The settings panel's sound switch writes the saves each time it is pressed.
        self.press("settings")
        self.browser.script("window.ropefallHold.on = true;")
        try:
            self.press("soundOff")
            held = self.wait_for("a write being written", lambda s: not s["savesSettled"]
                                 and self.browser.script("return window.ropefallHold.held;") >= 1)
            self.press("soundOn")  # asked while the first write is still open
            self.wait_for("the sound back on", lambda s: s["pressPoints"]["soundOff"] is not None)
            settled = self.frames_later(10)["savesSettled"]
            assert not settled, "saves settled while a write was still open"
            followed = self.browser.script("return window.ropefallWrites.followedAtOnce;")
        finally:
            self.browser.script("window.ropefallHold.on = false;")
        self.wait_for("the saves settled", lambda s: s["savesSettled"])
        assert self.browser.script("return window.ropefallWrites.followedAtOnce;") > followed, \
            "the write asked meanwhile did not follow the held one at once"
        stored = self.stored_save()
        sound = stored["ints"].get("Sound")
        assert sound == 0, f"the storage holds the first change (Sound {sound}), not the one asked during it"
        self.press("closeSettings")
        return f"held at frame {held['frames']}; the write asked meanwhile followed it; the storage holds Sound {sound}"

    def saves_are_written_when_the_page_is_hidden(self):
        self.wait_for("the saves settled", lambda s: s["savesSettled"])
        self.forget_stored_save()
        self.window_state("minimized")
        try:
            hidden = self.browser.script("return document.visibilityState;")
            assert hidden == "hidden", f"the minimised page is {hidden}"
            save = self.wait_for_stored_save("hidden")
        finally:
            self.window_state("normal")
        before = self.state()["frames"]
        state = self.wait_for("the game back", lambda s: s["frames"] > before + 5)
        return f"written while hidden ({len(save['ints'])} whole numbers); frame {state['frames']} after the return"

    def saves_are_written_when_the_page_is_left(self):
        self.wait_for("the saves settled", lambda s: s["savesSettled"])
        self.forget_stored_save()
        # Leaving into the back-forward cache and coming back from it, as the browser tells it.
        self.browser.script("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true}));")
        try:
            self.wait_for_stored_save("left")
            # In the background: a write can only have come from the leaving.
            still = self.assert_stands_still("left")
        finally:
            self.browser.script("window.dispatchEvent(new PageTransitionEvent('pageshow', {persisted: true}));")
        self.wait_for("the game back from the cache", lambda s: s["frames"] > still["frames"] + 5)
        return f"written when left; frame {still['frames']} until the page came back"

    def the_game_stands_still_while_hidden(self):
        self.told_hidden(True)
        try:
            still = self.assert_stands_still("hidden")
        finally:
            self.told_hidden(False)
        moving = self.wait_for("the game back", lambda s: s["frames"] > still["frames"] + 5)
        assert moving["gameSeconds"] > still["gameSeconds"], "the game clock stands still after the return"
        return f"frame {still['frames']} through {PAGE_FRAMES_WHILE_HIDDEN} page frames; running again after"

    def assert_stands_still(self, what):
        """The game's state, unchanged while the page animates PAGE_FRAMES_WHILE_HIDDEN frames."""
        still = self.state()
        page_frames = self.browser.script("return window.ropefallPageFrames;")
        # The page's own frames: the game's stand still.
        self.browser.wait_until(
            f"{PAGE_FRAMES_WHILE_HIDDEN} page frames",
            lambda: self.browser.script("return window.ropefallPageFrames;") >= page_frames + PAGE_FRAMES_WHILE_HIDDEN)
        now = self.state()
        assert (now["frames"], now["gameSeconds"]) == (still["frames"], still["gameSeconds"]), \
            f"the game ran while {what}: {brief(still)} -> {brief(now)}"
        return now

    def the_page_darkens_with_the_shaft(self):
        play = tuple(self.state()["pressPoints"]["playArea"])
        self.browser.wait_for("a tear", lambda s: s["ropesCut"] >= 1, 90, act=lambda: self.browser.touch(play))
        state = self.wait_for("the page colour going deeper", lambda s: s["pageColour"] != self.top_colour)
        given = "rgb({}, {}, {})".format(*state["pageColour"])
        page = self.browser.page_colours()
        assert page == {"inline": given, "computed": given}, f"the game gave the page {given}; the page shows {page}"
        assert luminance(state["pageColour"]) < luminance(self.top_colour), \
            f"the page went from {self.top_colour} to {state['pageColour']}: not darker"
        return f"page {self.top_colour} at the top, {state['pageColour']} after the tear"

    def sound_and_buzzes_reach_the_page(self):
        # The touches so far have let the sound start; the tear was heard and felt.
        assert self.state()["audioPlaying"], "the page's sound never started"
        # A torn rope's thump is longer than a ball's tick (haptics/pulse.h).
        output = self.wait_for_output(lambda o: o["buffers"] > 0 and o["peak"] > 0.01 and o["buzzes"]
                                      and max(o["buzzes"]) > min(o["buzzes"]))
        assert output["notSound"] == 0, f"{output['notSound']} samples handed to the page are not sound"
        assert output["overlaps"] == 0, f"{output['overlaps']} of {output['buffers']} sound buffers overlap the one before"
        return (f"{output['buffers']} sound buffers back to back, loudest sample {output['peak']:.2f}; "
                f"buzzes {sorted(set(output['buzzes']))} ms")

    def wait_for_output(self, condition):
        """What the page was handed to play, once it meets the condition within SOON of play."""
        output = lambda: self.browser.script("return window.ropefallOutput;")  # noqa: E731
        try:
            self.wait_for("the sound and the buzzes on the page", lambda s: condition(output()))
        except AssertionError as failure:
            o = output()
            raise AssertionError(f"{failure}; the page got {o['buffers']} sound buffers (loudest {o['peak']}) "
                                 f"and buzzes {o['buzzes'][:20]}") from None
        return output()

    def the_saves_are_written_only_when_they_change(self):
        # The store writes when a stored value changes (a tear, a sale); not every frame.
        begun = self.browser.script("return window.ropefallWrites.begun;")
        frames = self.frames_later(60)["frames"]
        writes = self.browser.script("return window.ropefallWrites.begun;") - begun
        assert writes <= 5, f"{writes} writes of the saves in 60 frames"
        return f"{writes} writes of the saves in the 60 frames to frame {frames}"

    def the_game_draws_again_after_a_lost_context(self):
        self.browser.script("window.ropefallContext = document.getElementById('canvas').getContext('webgl2')"
                            ".getExtension('WEBGL_lose_context'); ropefallContext.loseContext();")
        self.frames_later(5)
        self.browser.script("ropefallContext.restoreContext();")
        self.frames_later(10)
        colours = len(png.read(self.browser.canvas_png()).colours())
        assert colours >= PICTURE_COLOURS, f"the canvas shows {colours} colours after the context came back"
        lines = [text for _, text in self.browser.read_console()]
        assert any("the browser took the WebGL context away" in text for text in lines), "the loss went unsaid"
        return f"{colours} colours on the canvas once the context came back"

    def no_errors_in_the_console(self):
        self.browser.read_console()
        errors = [text for level, text in self.browser.console if level == "SEVERE" or "[error]" in text]
        assert not errors, "console errors:\n  " + "\n  ".join(errors[:10])
        assert self.state()["logErrors"] == 0, "error lines in the game's log"
        return f"{len(self.browser.console)} console lines, none an error"


CHECKS = [
    ("the game starts and saves", Play.starts),
    ("the game colours the page at the top of the shaft", Play.colours_the_page_at_the_top),
    ("unchanged fingers of a touch do not press again", Play.unchanged_fingers_press_once),
    ("only the left button and the space bar press", Play.only_the_left_button_and_the_space_bar_press),
    ("a save asked while one is written follows it", Play.a_save_asked_while_one_is_written_follows_it),
    ("the saves are written when the page is hidden", Play.saves_are_written_when_the_page_is_hidden),
    ("the saves are written when the page is left", Play.saves_are_written_when_the_page_is_left),
    ("the game stands still while the page is hidden", Play.the_game_stands_still_while_hidden),
    ("the page darkens with the shaft", Play.the_page_darkens_with_the_shaft),
    ("the game's sound and buzzes reach the page", Play.sound_and_buzzes_reach_the_page),
    ("the saves are written only when they change", Play.the_saves_are_written_only_when_they_change),
    ("the game draws again after a lost context", Play.the_game_draws_again_after_a_lost_context),
    ("no error in the console", Play.no_errors_in_the_console),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path, help="the built game (build/web/site)")
    options = parser.parse_args()
    site = Site(options.site)
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="ropefall-chromium-") as profile:
        play = Play(site, profile)
        try:
            passed, failed = run_checks(CHECKS, play)
        finally:
            play.close()
            site.stop()
    return report_checks("browser host", CHECKS, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
