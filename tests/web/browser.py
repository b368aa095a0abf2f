"""Debian's chromium, headless, driven by chromedriver through python3-selenium: the page of the
browser game, its state (through the game's exported query), touches, clicks and keys.

Waits for the game count in the game's own play time (its steps), not in the machine's seconds:
a busy machine draws fewer frames a second and the game plays fewer steps a second, so a budget
of play holds however loaded the machine is. Only a page that stops playing altogether (a crash,
a hang) is given up on after STALL_SECONDS of the machine's time."""
import json
import os
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "web"))
import serve  # noqa: E402

# Software WebGL2 (SwiftShader) must be asked for; nothing talks to the network beyond this
# machine, and a fresh profile has nothing to set up.
CHROMIUM_FLAGS = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=540,960",
]

# The game's steps in a second of play (its fixed step in the browser).
STEPS_PER_SECOND = 60
# How long the page may go without a new frame (or, before the game starts, without starting it)
# before a wait gives up: far more than any busy machine takes, short of a test's own time-out.
STALL_SECONDS = 120


def find_program(setting, names):
    """The program named by the environment variable `setting`, else the first of `names` on PATH."""
    chosen = os.environ.get(setting)
    if chosen:
        return chosen
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError(f"none of {', '.join(names)} on PATH (or set {setting}); scripts/setup web installs them")


class LoopbackService(Service):
    """chromedriver, reached at 127.0.0.1: a bare machine without /etc/hosts does not know "localhost"."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, host="127.0.0.1")


class Browser:
    """Chromium started here with its DevTools on 127.0.0.1, and chromedriver attached to it there
    (left to itself, chromedriver would look for the browser at "localhost")."""

    def __init__(self, profile):
        # Port 0: chromium takes a free port itself and writes it into the profile, so two tests
        # that start browsers at once never reach for the same one.
        active = Path(profile) / "DevToolsActivePort"
        active.unlink(missing_ok=True)
        command = [find_program("ROPEFALL_CHROMIUM", ["chromium", "chromium-browser"])]
        command += CHROMIUM_FLAGS + [f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                                     "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        devtools = None
        deadline = time.monotonic() + STALL_SECONDS
        while devtools is None or not utils.is_connectable(devtools, host="127.0.0.1"):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                raise RuntimeError(f"chromium did not open its DevTools port (exit {self.process.poll()})")
            if devtools is None and active.exists():
                first = active.read_text().split("\n")[0].strip()
                devtools = int(first) if first.isdigit() else None
            time.sleep(0.05)
        options = webdriver.ChromeOptions()
        options.debugger_address = f"127.0.0.1:{devtools}"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = LoopbackService(find_program("ROPEFALL_CHROMEDRIVER", ["chromedriver"]))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.console = []

    def close(self):
        """Ends the browser as a user would: it writes its profile and lets go of it."""
        self.read_console()
        self.driver.quit()  # the browser it attached to stays; end it ourselves
        self.process.terminate()
        try:
            self.process.wait(timeout=STALL_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def open(self, url):
        self.driver.get(url)

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def state(self):
        """The game's state, as ropefall_state answers it; None before the game has started."""
        text = self.script("return typeof Module === 'object' && Module.calledRun && Module.ccall"
                           " ? Module.ccall('ropefall_state', 'string', [], []) : ''")
        return json.loads(text) if text else None

    def wait_for(self, what, condition, play_seconds=None, between=0.05, act=None):
        return wait_for_play(self.state, what, condition, play_seconds, between, act)

    def wait_until(self, what, check, between=0.05):
        return wait_until(what, check, between)

    def canvas_origin(self):
        rect = self.script("const r = document.getElementById('canvas').getBoundingClientRect();"
                           " return [r.left, r.top];")
        return rect[0], rect[1]

    def touch(self, point):
        """A finger down and up at a point in CSS pixels from the canvas's top-left corner."""
        left, top = self.canvas_origin()
        finger = {"x": left + point[0], "y": top + point[1]}
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[finger])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, point):
        """A left click at a point in CSS pixels from the canvas's top-left corner."""
        left, top = self.canvas_origin()
        at = {"x": left + point[0], "y": top + point[1], "button": "left", "clickCount": 1}
        self.cdp("Input.dispatchMouseEvent", type="mousePressed", **at)
        self.cdp("Input.dispatchMouseEvent", type="mouseReleased", **at)

    def key(self, code, key):
        for kind in ("keyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", type=kind, code=code, key=key)

    def canvas_pixels(self):
        """The canvas element's own width and height: the pixels the game draws into."""
        return self.script("const c = document.getElementById('canvas'); return [c.width, c.height];")

    def page_colours(self):
        """The page's background as the game set it on the body, and as the page shows it."""
        return self.script("return {inline: document.body.style.backgroundColor,"
                           " computed: getComputedStyle(document.body).backgroundColor};")

    def canvas_png(self):
        return self.driver.find_element("id", "canvas").screenshot_as_png

    def read_console(self):
        """Console lines since the last call, kept in self.console as (level, text)."""
        lines = [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]
        self.console += lines
        return lines


def wait_for_play(read_state, what, condition, play_seconds=None, between=0.05, act=None):
    """The first game state (from `read_state`) for which condition holds, polling (and doing
    `act` between polls) while the game plays at most `play_seconds` of its own time (None: as
    long as it keeps playing); AssertionError naming `what` when the game played that long
    without it, or stopped playing (STALL_SECONDS without a new frame, or without starting)."""
    first_steps = None
    progress = (None, time.monotonic())  # the last frame count seen, and when it was new
    state = None
    while True:
        state = read_state()
        if state and condition(state):
            return state
        now = time.monotonic()
        if state:
            if first_steps is None or state["steps"] < first_steps:  # a reload starts a new game
                first_steps = state["steps"]
            played = (state["steps"] - first_steps) / STEPS_PER_SECOND
            if play_seconds is not None and played > play_seconds:
                raise AssertionError(f"{what} did not happen within {play_seconds} s of play "
                                     f"(last state: {brief(state)})")
            if state["frames"] != progress[0]:
                progress = (state["frames"], now)
        if now - progress[1] > STALL_SECONDS:
            raise AssertionError(f"{what} did not happen: the page drew nothing new for {STALL_SECONDS} s "
                                 f"(last state: {brief(state)})")
        if act:
            act()
        time.sleep(between)


def wait_until(what, check, between=0.05):
    """The first true answer of `check` (a thing of the browser's own, not of the game's frames:
    its storage, its downloads, its layout); AssertionError naming `what` after STALL_SECONDS."""
    deadline = time.monotonic() + STALL_SECONDS
    while True:
        answer = check()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not happen within {STALL_SECONDS} s")
        time.sleep(between)


class Site:
    """The game served on 127.0.0.1; stopping it takes the network away from the page and from
    its service worker alike."""

    def __init__(self, folder):
        self.folder, self.port, self.server = folder, 0, None
        self.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def start(self):
        # The first start takes a port nobody holds (port 0); a start after a stop takes the same
        # one again, as the page's origin must stay the same.
        self.server = serve.make_server(self.folder, self.port)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def css_rgb(hex_colour):
    """'#0e2537' as a browser's computed style writes it: 'rgb(14, 37, 55)'."""
    red, green, blue = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return f"rgb({red}, {green}, {blue})"


def brief(state):
    if not state:
        return state
    keys = ("frames", "steps", "gameSeconds", "liveBalls", "ropesCut", "cash", "ballKind", "sales", "logErrors")
    return {key: state.get(key) for key in keys}


def run_checks(checks, play):
    """Runs (name, check) pairs on `play` in order, printing "ok" with each check's detail and time,
    and stops at the first that fails (the later ones stand on it). Returns (passed, failed)."""
    passed = failed = 0
    for name, check in checks:
        started = time.monotonic()
        try:
            detail = check(play)
        except Exception as error:  # noqa: BLE001 - every failure is reported the same way
            failed += 1
            print(f"FAILED {name}: {error}", flush=True)
            break
        passed += 1
        print(f"ok {name} ({time.monotonic() - started:.1f} s): {detail}", flush=True)
    return passed, failed


def report_checks(suite, checks, passed, failed):
    """The suite's last line and its exit status."""
    skipped = len(checks) - passed - failed
    print(f"{suite}: {passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed else 0
