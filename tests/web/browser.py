"""Debian's chromium, headless, driven by chromedriver through python3-selenium: the page of the
browser game, its state (through the game's exported query), touches, clicks and keys."""
import json
import os
import shutil
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils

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
        devtools = utils.free_port()
        command = [find_program("ROPEFALL_CHROMIUM", ["chromium", "chromium-browser"])]
        command += CHROMIUM_FLAGS + [f"--user-data-dir={profile}", "--remote-debugging-address=127.0.0.1",
                                     f"--remote-debugging-port={devtools}", "about:blank"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not utils.is_connectable(devtools, host="127.0.0.1"):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.process.kill()
                raise RuntimeError(f"chromium did not open its DevTools port (exit {self.process.poll()})")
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
            self.process.wait(timeout=20)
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

    def wait_for(self, what, condition, seconds, between=0.05, act=None):
        """The first state for which condition holds, polling for `seconds` (doing `act` between
        polls); AssertionError naming `what` when it never does."""
        deadline = time.monotonic() + seconds
        state = None
        while time.monotonic() < deadline:
            state = self.state()
            if state and condition(state):
                return state
            if act:
                act()
            time.sleep(between)
        raise AssertionError(f"{what} did not happen within {seconds} s (last state: {brief(state)})")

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

    def canvas_png(self):
        return self.driver.find_element("id", "canvas").screenshot_as_png

    def read_console(self):
        """Console lines since the last call, kept in self.console as (level, text)."""
        lines = [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]
        self.console += lines
        return lines


def brief(state):
    if not state:
        return state
    keys = ("frames", "gameSeconds", "liveBalls", "ropesCut", "cash", "ballKind", "sales", "logErrors")
    return {key: state.get(key) for key in keys}
