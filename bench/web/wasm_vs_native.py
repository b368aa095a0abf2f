#!/usr/bin/env python3
"""wasm step / native step on the cap scene: the same cap_step program built natively (release
preset) and for wasm (web preset, run under node), in alternating rounds so that load from
elsewhere weighs on both alike. Each round's figure is its median step (one load spike moves a
mean); prints each round and the ratio of the medians over the rounds (goal <= 1.5).
    /usr/bin/python3 bench/web/wasm_vs_native.py [--rounds 5]"""
import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def run(command):
    done = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True)
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--native", type=Path, default=ROOT / "build/release/bench/web/cap_step")
    parser.add_argument("--wasm", type=Path, default=ROOT / "build/web/bench/web/cap_step.js")
    parser.add_argument("--node", default="node")
    options = parser.parse_args()
    for program in (options.native, options.wasm):
        if not program.exists():
            print(f"wasm_vs_native: {program} is missing; build the release and web presets first", file=sys.stderr)
            return 1
    native_medians, wasm_medians = [], []
    for round_number in range(1, options.rounds + 1):
        native = run([str(options.native)])
        wasm = run([options.node, "--no-experimental-fetch", str(options.wasm)])
        if native["stateHash"] != wasm["stateHash"]:
            print(f"wasm_vs_native: the builds end in different states ({native['stateHash']} native, "
                  f"{wasm['stateHash']} wasm)", file=sys.stderr)
            return 1
        native_medians.append(native["p50Us"])
        wasm_medians.append(wasm["p50Us"])
        print(f"round {round_number}: native {native['p50Us']:.1f} us, wasm {wasm['p50Us']:.1f} us per step, "
              f"medians of {native['steps']} ({native['bodies']} bodies; wasm/native {wasm['p50Us'] / native['p50Us']:.2f})")
    ratio = statistics.median(wasm_medians) / statistics.median(native_medians)
    print(f"cap step wasm/native: {ratio:.2f} (goal <= 1.5); same state hash {native['stateHash']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
