#!/usr/bin/env python3
"""How long a first visit waits on a throttled line, for one or more builds of the browser game:
when the page first paints (the game's name, where the page has one) and when the game's first
frame is drawn, on Chromium's slow 4G and 3G lines, a fresh profile each run (no cache, no
service worker). Medians of RUNS visits.
    /usr/bin/python3 bench/web/loading_times.py NAME=SITE_FOLDER[:plain] ... [--runs 3]
":plain" serves the folder without compression (as web/serve.py did before it compressed)."""
import argparse
import statistics
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "web"))
sys.path.insert(0, str(ROOT / "tests" / "web"))
import serve  # noqa: E402
from browser import Browser  # noqa: E402
from browser_test import free_port  # noqa: E402
import threading  # noqa: E402

LINES = {
    # Chromium DevTools' presets: round trip, then bits per second down and up.
    "slow 4G": (150, 1.6e6, 750e3),
    "3G": (300, 1.0e6, 750e3),
}


def visit(folder, compress, line):
    server = serve.make_server(folder, free_port(), compress=compress)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    latency, down, up = LINES[line]
    with tempfile.TemporaryDirectory(prefix="ropefall-loading-") as profile:
        browser = Browser(profile)
        try:
            browser.cdp("Network.enable")
            browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
            browser.cdp("Network.emulateNetworkConditions", offline=False, latency=latency,
                        downloadThroughput=down / 8, uploadThroughput=up / 8)
            browser.open(f"http://127.0.0.1:{server.server_address[1]}/")
            deadline = time.monotonic() + 120
            while time.monotonic() < deadline:
                frame = browser.script("const m = performance.getEntriesByName('ropefall-first-frame');"
                                       " return m.length ? m[0].startTime : null;")
                if frame:
                    paint = browser.script("const p = performance.getEntriesByName('first-contentful-paint');"
                                           " return p.length ? p[0].startTime : null;")
                    return paint, frame
                time.sleep(0.05)
            raise RuntimeError("no first frame in 120 s")
        finally:
            browser.close()
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("sites", nargs="+", help="NAME=FOLDER or NAME=FOLDER:plain")
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    print(f"{'build':<12} {'line':<8} {'first paint ms':>15} {'first frame ms':>15}")
    for entry in options.sites:
        name, _, where = entry.partition("=")
        folder, _, mode = where.partition(":")
        for line in LINES:
            paints, frames = [], []
            for _ in range(options.runs):
                paint, frame = visit(Path(folder), mode != "plain", line)
                paints.append(paint or float("nan"))
                frames.append(frame)
            print(f"{name:<12} {line:<8} {statistics.median(paints):>15.0f} {statistics.median(frames):>15.0f}",
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
