#!/usr/bin/env python3
"""Where two builds of the game part on one replay: plays the replay headless in the native program
and in the browser build's program under node, stops both at the same steps (--until) and finds
the first step after which their stateHash differs. A session from the browser that the native
program does not replay can be played here against the browser build's own code without a browser:
if node replays it to the session's state, the builds compute differently; if node differs too,
the page did something to the game. A tool for a look, not a test:

  tests/web/replay_divergence.py --native build/release/src/program/ropefall \\
      --wasm build/web/src/program/ropefall.js session.replay
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

STEPS_PER_SECOND = 60


def state_at(command, replay, step, folder):
    """(steps, stateHash) where the replay stands after `step` steps (or where it stopped first)."""
    report = folder / "report.json"
    report.unlink(missing_ok=True)
    # A hair past the step's own time, so rounding stops the run after that step and not before.
    until = step / STEPS_PER_SECOND + 1e-6
    subprocess.run(command + ["--headless", "--replay", str(replay), "--until", repr(until), "--report", str(report)],
                   capture_output=True, text=True, timeout=600)
    if not report.exists():
        raise SystemExit(f"{command[-1]} wrote no report for step {step}")
    answer = json.loads(report.read_text())
    return answer["steps"], answer["stateHash"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", required=True, type=Path, help="the native program (build/release)")
    parser.add_argument("--wasm", required=True, type=Path, help="the browser build's program (build/web/src/program/ropefall.js)")
    parser.add_argument("--node", default="/usr/bin/node", help="the node that runs it")
    parser.add_argument("--every", type=int, default=300, help="steps between the first looks (then halved down to one)")
    parser.add_argument("replay", type=Path)
    options = parser.parse_args()
    native = [str(options.native)]
    wasm = [options.node, "--no-experimental-fetch", str(options.wasm)]
    with tempfile.TemporaryDirectory(prefix="ropefall-divergence-") as folder:
        folder = Path(folder)
        (folder / "n").mkdir()
        (folder / "w").mkdir()

        def same(step):
            a, b = state_at(native, options.replay, step, folder / "n"), state_at(wasm, options.replay, step, folder / "w")
            print(f"step {step}: native {a[1]} (at {a[0]}), wasm {b[1]} (at {b[0]})", flush=True)
            return a == b, max(a[0], b[0])

        agreed, step = 0, options.every
        while True:
            ok, reached = same(step)
            if not ok:
                break
            if reached < step:  # both ended together: the replay's end
                print(f"the two builds agree to the replay's end (step {reached})")
                return 0
            agreed, step = step, step + options.every
        # A difference can heal within a step or two (a value set afresh every step); the first
        # one found between two looks that agree is the one reported.
        low, high = agreed, step
        while high - low > 1:
            middle = (low + high) // 2
            if same(middle)[0]:
                low = middle
            else:
                high = middle
        print(f"the builds first differ after step {high} (they agree after step {low})")
        return 1


if __name__ == "__main__":
    sys.exit(main())
