#!/usr/bin/env python3
"""The same game on every platform: the wasm build of the headless program, run under node, must
end each bot run in the same state as the native build (every report figure but the CPU timings)."""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

# Bot runs compared: the player bot taps, sells, buys and meets interstitials; the tapper only taps;
# the engaged profile waits its reaction delays, and the casual one restarts the game from its
# save between sessions.
RUNS = [("player", 300, 2), ("tapper", 60, 1), ("engaged", 120, 1), ("casual", 600, 1)]
# CPU time per tick is the one figure that differs by machine.
MACHINE_FIGURES = {"tickMs"}


def run(command, folder, bot, seconds, seed):
    report = folder / "report.json"
    args = command + ["--headless", "--bot", bot, "--seconds", str(seconds), "--seed", str(seed),
                      "--data-dir", str(folder / "data"), "--report", str(report)]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    if done.returncode != 0:
        tail = done.stdout[-2000:]
        raise RuntimeError(f"{' '.join(args)} exited with {done.returncode}:\n{tail}")
    return json.loads(report.read_text())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--native", required=True, type=Path, help="the native ropefall program")
    parser.add_argument("--wasm", required=True, type=Path, help="ropefall.js of the browser build")
    parser.add_argument("--node", default="node", help="node, with its flags separated by ';'")
    options = parser.parse_args()
    if not options.native.exists():
        print(f"same-game: no native program at {options.native}; build the release preset first", file=sys.stderr)
        return 1
    node = options.node.split(";")
    failures = 0
    for bot, seconds, seed in RUNS:
        with tempfile.TemporaryDirectory(prefix="ropefall-same-game-") as temp:
            folder = Path(temp)
            (folder / "native").mkdir()
            (folder / "wasm").mkdir()
            native = run([str(options.native)], folder / "native", bot, seconds, seed)
            wasm = run(node + [str(options.wasm)], folder / "wasm", bot, seconds, seed)
        differences = [key for key in sorted(set(native) | set(wasm))
                       if key not in MACHINE_FIGURES and native.get(key) != wasm.get(key)]
        name = f"{bot} bot, {seconds} s, seed {seed}"
        if differences:
            failures += 1
            print(f"FAILED {name}: the wasm build ends elsewhere")
            for key in differences:
                print(f"  {key}: native {json.dumps(native.get(key))[:200]}, wasm {json.dumps(wasm.get(key))[:200]}")
        else:
            print(f"ok {name}: stateHash {wasm['stateHash']}, {wasm['ropesCut']} ropes cut, cash {wasm['cash']}")
    print(f"same-game: {len(RUNS) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
