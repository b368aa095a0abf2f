#!/usr/bin/env python3
"""Figures of the browser game as a player gets it, from the web preset's build/web/site:
  - download: page, script, wasm and its embedded data, raw and gzip-compressed (goal <= 1 MB);
  - first frame after navigation in headless Chromium, cold (a fresh profile each time; goal <= 1 s);
  - a frame's CPU time at the ball cap (tick with its drawing, then the sound), from the game's own
    frame timer, over two seconds: as this machine runs it, then with Chromium's CPU throttled as a
    small phone's is (--cpu-throttle, 6x; goal p90 <= 8 ms, half of a 60 Hz frame), both at a
    phone's pixel density (--density, 3x).
    /usr/bin/python3 bench/web/site_figures.py [--loads 5] [--cpu-throttle 6] [--density 3]"""
import argparse
import gzip
import statistics
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "web"))
sys.path.insert(0, str(ROOT / "tests/web"))
from browser import Browser  # noqa: E402
from browser_test import Site, play_area  # noqa: E402

DOWNLOAD = ["index.html", "ropefall.js", "ropefall.wasm"]
RECENT_FRAMES = 120  # the frames the game's own frame timer keeps


def download_sizes(site):
    raw = compressed = 0
    for name in DOWNLOAD:
        data = (site / name).read_bytes()
        packed = len(gzip.compress(data, compresslevel=9))
        print(f"  {name:14s} {len(data) / 1024:8.1f} KiB, gzip {packed / 1024:7.1f} KiB")
        raw += len(data)
        compressed += packed
    print(f"download: {raw / 1024:.1f} KiB, gzip {compressed / 1024:.1f} KiB (goal <= 1024)")


def first_frame(url, loads):
    marks = []
    for _ in range(loads):
        with tempfile.TemporaryDirectory(prefix="ropefall-figures-") as profile:
            browser = Browser(profile)
            try:
                browser.open(url)
                browser.wait_for("the first frame", lambda s: s["frames"] >= 1, 20)
                marks.append(browser.script("return performance.getEntriesByName('ropefall-first-frame')[0].startTime;"))
            finally:
                browser.close()
    print(f"first frame after navigation, cold: median {statistics.median(marks):.0f} ms "
          f"(of {', '.join(f'{m:.0f}' for m in marks)}; goal <= 1000)")


def print_frames(what, states, goal=""):
    """`states`: the game's state before and after the frames. A frame steps the game as often as
    the time since the last one asks, so a page that draws few frames a second (the software GPU
    here, at a phone's density) steps several times in each."""
    start, state = states
    frames = state["recentFrameMs"]
    drawn = state["frames"] - start["frames"]
    steps = (state["gameSeconds"] - start["gameSeconds"]) * 60.0 / max(drawn, 1)
    print(f"frame CPU at the ball cap, {what} ({state['liveBalls']} balls, drawable {state['drawable']}): "
          f"p50 {frames['p50']:.2f} ms, p90 {frames['p90']:.2f} ms, max {frames['max']:.2f} ms "
          f"over {frames['frames']} frames; {state['drawCalls']} draw calls; {steps:.1f} game steps a frame{goal}")


def fresh_frames(browser):
    """The states now and once the game's frame timer holds only frames drawn from now on,
    untouched (its last 120; throttled, the page may draw only a few frames a second)."""
    start = browser.state()
    end = browser.wait_for("120 more frames", lambda s: s["frames"] >= start["frames"] + RECENT_FRAMES, 180,
                           between=0.5)
    return start, end


def frame_at_the_cap(url, throttle, density):
    with tempfile.TemporaryDirectory(prefix="ropefall-figures-") as profile:
        browser = Browser(profile)
        try:
            browser.cdp("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=density,
                        mobile=True)
            browser.open(url)
            browser.wait_for("the first frame", lambda s: s["frames"] >= 1, 20)
            tap = lambda: browser.touch(play_area(browser.state()))  # noqa: E731
            browser.wait_for("the ball cap", lambda s: s["liveBalls"] >= s["ballCap"], 240, between=0.1, act=tap)
            print_frames(f"{density:g}x density", fresh_frames(browser))
            browser.cdp("Emulation.setCPUThrottlingRate", rate=throttle)
            print_frames(f"{density:g}x density, CPU throttled {throttle:g}x", fresh_frames(browser), " (goal p90 <= 8 ms)")
            browser.cdp("Emulation.setCPUThrottlingRate", rate=1)
        finally:
            browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", type=Path, default=ROOT / "build/web/site")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--cpu-throttle", type=float, default=6.0, help="Chromium's CPU slow-down for the frame")
    parser.add_argument("--density", type=float, default=3.0, help="device pixels per CSS pixel")
    options = parser.parse_args()
    if not (options.site / "ropefall.wasm").exists():
        print(f"site_figures: no game in {options.site}; scripts/web --no-serve builds it", file=sys.stderr)
        return 1
    download_sizes(options.site)
    site = Site(options.site)
    try:
        first_frame(site.url, options.loads)
        frame_at_the_cap(site.url, options.cpu_throttle, options.density)
    finally:
        site.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
