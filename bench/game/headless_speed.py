#!/usr/bin/env python3
"""How fast the lab's runs go: the real headless program plays a whole player-bot hour from a fresh
save on one core, and this prints game seconds per wall second (goal >= 1000) and per CPU second,
as the median of several rounds. With --vs OTHER_PROGRAM the two programs run in turn, A B A B ...,
so that load from elsewhere weighs on both alike, and the ratio of their medians is printed; both
must end in the same state (the report's stateHash) unless --allow-other-state is given.
    /usr/bin/python3 bench/game/headless_speed.py [--rounds 5] [--seconds 3600] [--core 3]
                                                  [--vs old/ropefall]"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def run_once(program, seconds, seed, core):
    """One run in a fresh data folder: (wall seconds, CPU seconds, report)."""
    with tempfile.TemporaryDirectory(prefix="ropefall-speed-") as folder:
        report_path = Path(folder) / "report.json"
        command = [str(program), "--headless", "--bot", "player", "--seconds", str(seconds), "--seed", str(seed),
                   "--data-dir", str(Path(folder) / "data"), "--report", str(report_path)]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       preexec_fn=(lambda: os.sched_setaffinity(0, {core})) if core is not None else None)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return wall, cpu, json.loads(report_path.read_text())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", type=Path, default=ROOT / "build/release/src/program/ropefall")
    parser.add_argument("--vs", type=Path, help="a second program, run in turn with the first")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=3600.0, help="game seconds per run (an hour)")
    parser.add_argument("--seed", type=int, default=2)
    parser.add_argument("--core", type=int, default=None, help="pin every run to this core")
    parser.add_argument("--allow-other-state", action="store_true")
    options = parser.parse_args()
    programs = [options.program] + ([options.vs] if options.vs else [])
    for program in programs:
        if not program.exists():
            print(f"headless_speed: {program} is missing; build the release preset first", file=sys.stderr)
            return 1
    rates = {program: [] for program in programs}
    cpu_rates = {program: [] for program in programs}
    hashes = {}
    for round_number in range(1, options.rounds + 1):
        for program in programs:
            wall, cpu, report = run_once(program, options.seconds, options.seed, options.core)
            game = report["simulatedSeconds"]
            rates[program].append(game / wall)
            cpu_rates[program].append(game / cpu)
            hashes[program] = report["stateHash"]
            print(f"round {round_number} {program}: {game:.0f} game s in {wall:.2f} s wall, {cpu:.2f} s CPU: "
                  f"{game / wall:.0f}x wall, {game / cpu:.0f}x CPU; {report['frames']} frames, "
                  f"{report['ropesCut']} tears, {report['sales']} sales, stateHash {report['stateHash']}", flush=True)
    for program in programs:
        print(f"{program}: median {statistics.median(rates[program]):.0f} game s per wall s "
              f"({statistics.median(cpu_rates[program]):.0f} per CPU s) over {options.rounds} rounds (goal >= 1000)")
    if options.vs:
        ratio = statistics.median(rates[options.program]) / statistics.median(rates[options.vs])
        print(f"speed {options.program} / {options.vs}: {ratio:.2f}")
        if hashes[options.program] != hashes[options.vs] and not options.allow_other_state:
            print(f"headless_speed: the programs end in different states ({hashes[options.program]} against "
                  f"{hashes[options.vs]})", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
