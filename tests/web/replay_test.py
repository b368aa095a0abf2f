#!/usr/bin/env python3
"""A session of the browser game in a real Chromium (touches, a sale, a purchase), saved from the
settings panel as a download and played again by the native program: the same game, to the same
state. The browser game and the native program are built from the same sources, so they name the
same build. Every wait for the game counts in its own play time (tests/web/browser.py)."""
import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from browser import STEPS_PER_SECOND, Browser, Site, brief  # noqa: E402
from browser_test import BALLS_FOR_A_PURCHASE, SOON, play_area  # noqa: E402

# Taps at the end of the session, each a tenth of a second of play after the last.
LAST_TAPS = 10


def press_point(browser, name, act=None):
    """Where a press on the named button lands, once it can be pressed."""
    state = browser.wait_for(f"the {name} button", lambda s: s["pressPoints"][name] is not None, SOON, act=act)
    return state["pressPoints"][name]


def play_a_session(browser, url, downloads):
    browser.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
    browser.open(url)
    browser.wait_for("the game", lambda s: "cash" in s, SOON)
    tap = lambda: browser.touch(play_area(browser.state()))  # noqa: E731
    state = browser.wait_for(f"{BALLS_FOR_A_PURCHASE} balls", lambda s: s["liveBalls"] >= BALLS_FOR_A_PURCHASE,
                             150, between=0.1, act=tap)
    browser.touch(press_point(browser, "sell"))
    sold = browser.wait_for("the sale", lambda s: s["sales"] >= 1, SOON)

    def close_any_house_ad():
        point = browser.state()["pressPoints"]["houseAdClose"]
        if point:
            browser.touch(point)
    browser.touch(press_point(browser, "incomeUpgrade", act=close_any_house_ad))
    bought = browser.wait_for("the purchase", lambda s: s["incomeLevel"] == state["incomeLevel"] + 1, SOON)
    for _ in range(LAST_TAPS):
        tap()
        tapped = browser.state()["steps"]
        browser.wait_for("a tenth of a second of play", lambda s, t=tapped: s["steps"] >= t + STEPS_PER_SECOND // 10)
    browser.touch(press_point(browser, "settings"))
    browser.touch(press_point(browser, "saveSession"))
    saved = browser.wait_for("the saved session", lambda s: s["savedSession"] is not None, SOON)["savedSession"]

    def downloaded():
        files = [f for f in downloads.iterdir() if f.suffix == ".replay"]
        return files if files and files[0].stat().st_size == saved["bytes"] else None
    try:
        files = browser.wait_until("the replay's download", downloaded, between=0.1)
    except AssertionError as error:
        raise AssertionError(f"{error}: {list(downloads.iterdir())} in {downloads}") from None
    print(f"played: {state['liveBalls']} balls sold (cash {sold['cash']}), income level {bought['incomeLevel']} bought; "
          f"{saved['steps']} steps saved as {files[0].name} ({saved['bytes']} bytes); {brief(browser.state())}", flush=True)
    return saved, files[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, type=Path, help="the built game (build/web/site)")
    parser.add_argument("--native", required=True, type=Path, help="the native program (build/release)")
    parser.add_argument("--artifacts", type=Path, help="where a session that does not replay is kept for a look")
    options = parser.parse_args()
    site = Site(options.site)
    with tempfile.TemporaryDirectory(prefix="ropefall-replay-") as folder:
        folder = Path(folder)
        (folder / "downloads").mkdir()
        browser = Browser(folder / "profile")
        try:
            saved, replay = play_a_session(browser, site.url, folder / "downloads")
        except AssertionError as error:
            print(f"FAILED the browser session: {error}")
            return 1
        finally:
            browser.close()
            site.stop()
        report = folder / "replayed.json"
        run = subprocess.run([str(options.native), "--headless", "--replay", str(replay), "--report", str(report)],
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            kept = ""
            if options.artifacts:
                options.artifacts.mkdir(parents=True, exist_ok=True)
                kept = f"; the session is kept as {shutil.copy(replay, options.artifacts / 'unreplayed-session.replay')}"
            print(f"FAILED the native replay (status {run.returncode}): {run.stderr.strip().splitlines()[-3:]}{kept}")
            return 1
        replayed = json.loads(report.read_text())
        same = replayed["stateHash"] == saved["stateHash"] and replayed["steps"] == saved["steps"]
        print(f"{'ok' if same else 'FAILED'} the native replay: step {replayed['steps']} hash {replayed['stateHash']}, "
              f"the browser's at its save: step {saved['steps']} hash {saved['stateHash']}; "
              f"{replayed['replay']['compared']} fingerprints compared")
        return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
