"""ropefall-lab through the real programs: a small sweep's milestones are those of the same games
played one by one, any --jobs and any split into shards give the same results, a damaged sweep
is refused in one line, and a run that fails inside a sweep is reported while the rest goes on."""
import json
import os
import statistics
import subprocess
import sys
import unittest

import lab_support as support
from lab_support import Folder, lab, table, write_json

# Two values x two seeds x 60 s.
SMALL_SWEEP = {"name": "small", "seconds": 60, "profiles": ["player"], "seeds": [3, 4],
               "tuning": {"ballCostMultiplier": [40, 160]}}


def single_run(folder, seed, tuning):
    """The game played once, as a person would start it: its events and report."""
    tuning_file = write_json(os.path.join(folder, "tuning.json"), tuning)
    command = [support.ROPEFALL, "--headless", "--bot", "player", "--seconds", "60", "--seed", str(seed),
               "--data-dir", os.path.join(folder, "data"), "--tuning", tuning_file,
               "--events", os.path.join(folder, "events.jsonl"), "--report", os.path.join(folder, "report.json")]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    with open(os.path.join(folder, "report.json")) as report:
        return support.events(os.path.join(folder, "events.jsonl")), json.load(report)


def milestones_of(events, seconds=60):
    """The milestones of one run, worked out here from its event stream."""
    found = {}

    def first(name, t):
        found.setdefault(name, t)

    depth, sale_depths, paid = 0, [], 0
    for e in events:
        if e["event"] == "tear":
            first("firstTear", e["t"])
            depth = max(depth, e["depth"])
        elif e["event"] == "sale":
            first("firstSale", e["t"])
            sale_depths.append(depth)
            paid += e["paid"]
            depth = 0
        elif e["event"] == "purchase":
            first("firstPurchase", e["t"])
            first(f"kind{e['kind']}" if e["item"] == "ball" else f"income{e['level']}", e["t"])
    found["cashPerMinute"] = paid * 60 / seconds
    if sale_depths:
        found["saleDepth"] = statistics.median(sale_depths)
    return found


class SmallSweepTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Folder()
        root = cls.folder.__enter__()
        cls.sweep = write_json(os.path.join(root, "sweep.json"), SMALL_SWEEP)
        cls.out = os.path.join(root, "one")
        cls.status, cls.said = lab("run", cls.sweep, "--out", cls.out, "--jobs", "4")
        cls.root = root

    @classmethod
    def tearDownClass(cls):
        cls.folder.__exit__()

    def test_the_milestones_are_those_of_the_same_games_played_one_by_one(self):
        self.assertEqual(self.status, 0, self.said)
        runs = table(os.path.join(self.out, "runs.csv"))
        self.assertEqual([(r["ballCostMultiplier"], r["seed"]) for r in runs],
                         [("40", "3"), ("40", "4"), ("160", "3"), ("160", "4")])
        per_configuration = {}
        for row in runs:
            self.assertEqual(row["status"], "ok")
            with Folder() as single:
                events, report = single_run(single, row["seed"], {"ballCostMultiplier": int(row["ballCostMultiplier"])})
            self.assertEqual(row["stateHash"], report["stateHash"], "the sweep played another game")
            expected = milestones_of(events)
            self.assertIn("kind1", expected)
            for name in ["firstTear", "firstSale", "firstPurchase"] + [f"kind{k}" for k in range(1, 20)]:
                self.assertEqual(float(row[name]) if row[name] else None, expected.get(name), name)
            for name in ("cashPerMinute", "saleDepth"):
                self.assertAlmostEqual(float(row[name]), expected[name], places=6, msg=name)
            self.assertEqual(int(row["tears"]), report["ropesCut"])
            per_configuration.setdefault(row["configuration"], []).append(expected)
        milestones = table(os.path.join(self.out, "milestones.csv"))
        for row in milestones:
            if row["milestone"] not in ("firstTear", "firstSale", "firstPurchase", "kind1"):
                continue
            seeds = [m[row["milestone"]] for m in per_configuration[row["configuration"]]]
            self.assertEqual(int(row["runs"]), 2)
            self.assertEqual(float(row["median"]), statistics.median(seeds), row)
            self.assertEqual(float(row["p10"]), min(seeds) + 0.1 * (max(seeds) - min(seeds)), row)

    def test_any_number_of_jobs_and_any_shards_give_the_same_results(self):
        self.assertEqual(self.status, 0, self.said)
        one_job = os.path.join(self.root, "one-job")
        self.assertEqual(lab("run", self.sweep, "--out", one_job, "--jobs", "1")[0], 0)
        shards = []
        for shard, jobs in (("1/3", "1"), ("2/3", "2"), ("3/3", "3")):
            shards.append(os.path.join(self.root, "shard-" + shard[0]))
            status, said = lab("run", self.sweep, "--out", shards[-1], "--shard", shard, "--jobs", jobs)
            self.assertEqual(status, 0, said)
        self.assertEqual(len(table(os.path.join(shards[0], "runs.csv"))), 2)  # runs 0 and 3
        merged = os.path.join(self.root, "merged")
        status, said = lab("merge", *reversed(shards), "--out", merged)
        self.assertEqual(status, 0, said)
        for name in support.RESULT_FILES:
            one = support.read(os.path.join(self.out, name), "rb")
            self.assertEqual(support.read(os.path.join(one_job, name), "rb"), one, name)
            self.assertEqual(support.read(os.path.join(merged, name), "rb"), one, name)
        for name in ("pacing.png", "quiet.png", "depth-pays.png"):
            self.assertTrue(support.read(os.path.join(merged, "charts", name), "rb").startswith(b"\x89PNG"))

        # A merge onto a disk that fills up: the file that does not fit is one line and status 2, and
        # every file of the results is there whole or not at all, with no temporary left behind.
        full = os.path.join(self.root, "full")
        status, said = lab("merge", *shards, "--out", full, file_size_limit=4096)
        self.assertEqual(status, 2, said)
        self.assertRegex(said, r"^ropefall-lab: [a-z]+\.[a-z]+ cannot be written: File too large\n$")
        unwritten = said.split()[1]
        self.assertFalse(os.path.exists(os.path.join(full, unwritten)))
        for name in os.listdir(full):
            self.assertEqual(support.read(os.path.join(full, name), "rb"), support.read(os.path.join(self.out, name), "rb"))

        # A merge that lacks a shard, or holds one twice, says so.
        status, said = lab("merge", shards[0], shards[1], "--out", os.path.join(self.root, "short"))
        self.assertEqual((status, said), (2, "ropefall-lab: run 2 is in none of the folders\n"))
        status, said = lab("merge", shards[0], shards[0], shards[1], shards[2], "--out", os.path.join(self.root, "twice"))
        self.assertEqual(status, 2)
        self.assertIn("run 0 is in two of the folders", said)


class DisplayRateTest(unittest.TestCase):
    def test_a_display_rate_changes_the_frames_drawn_not_the_game(self):
        sweep = {"name": "rates", "seconds": 20, "profiles": ["engaged"], "seeds": [5], "displayRates": [30, 120]}
        with Folder() as folder:
            status, said = lab("run", write_json(os.path.join(folder, "sweep.json"), sweep), "--out",
                               os.path.join(folder, "out"), "--jobs", "2")
            self.assertEqual(status, 0, said)
            runs = table(os.path.join(folder, "out", "runs.csv"))
            self.assertEqual([r["displayRate"] for r in runs], ["30", "120"])
            for row in runs:  # a frame a step's worth of time at the screen's rate, the last one part of a frame
                self.assertAlmostEqual(int(row["frames"]), 20 * int(row["displayRate"]), delta=1)
            self.assertEqual(runs[0]["stateHash"], runs[1]["stateHash"])
            labels = [r["label"] for r in table(os.path.join(folder, "out", "milestones.csv"))]
            self.assertIn("engaged 120 Hz", labels)


class RefusedSweepTest(unittest.TestCase):
    CASES = [
        ("not JSON", '{"seconds": 60,', "is not JSON: parse error at line 1, column 16"),
        ("an unknown key", {**SMALL_SWEEP, "seed": [1]}, "unknown key 'seed'"),
        ("no seeds", {k: v for k, v in SMALL_SWEEP.items() if k != "seeds"}, "'seeds' is missing"),
        ("a seed twice", {**SMALL_SWEEP, "seeds": [1, 1]}, "'seeds': 1 is listed twice"),
        ("a range without a step", {**SMALL_SWEEP, "tuning": {"income": {"from": 1, "to": 2, "step": 0}}},
         "'tuning' 'income': a range is {\"from\": A, \"to\": B, \"step\": S} with A <= B and S above 0"),
        ("a value out of its range", {**SMALL_SWEEP, "tuning": {"ballCostMultiplier": [80, -5]}},
         "configuration 1 (player ballCostMultiplier=-5): ropefall: --tuning"),
        ("an unknown value", {**SMALL_SWEEP, "tuning": {"ballPrice": [1]}}, "unknown value 'ballPrice'"),
        ("an unknown profile", {**SMALL_SWEEP, "profiles": ["player", "expert"]},
         "unknown profile 'expert' (the game knows idle, tapper, player, casual, engaged)"),
    ]

    def test_a_damaged_sweep_is_refused_in_one_line_before_any_run(self):
        for name, sweep, line in self.CASES:
            with self.subTest(name), Folder() as folder:
                path = os.path.join(folder, "sweep.json")
                with open(path, "w") as out:
                    out.write(sweep if isinstance(sweep, str) else json.dumps(sweep))
                status, said = lab("run", path, "--out", os.path.join(folder, "out"))
                self.assertEqual(status, 2, said)
                self.assertEqual(said.count("\n"), 1, said)
                self.assertIn(line, said)
                out = os.path.join(folder, "out")
                self.assertEqual(os.listdir(out) if os.path.exists(out) else [], [])


class FailingRunTest(unittest.TestCase):
    def test_a_run_past_its_time_limit_is_reported_and_the_sweep_goes_on(self):
        # A game of a second plays in a blink; one of three years cannot end in ten seconds.
        sweep = {"name": "failing", "seconds": [1, 1e8], "profiles": ["idle"], "seeds": [1, 2], "timeLimitSeconds": 10}
        with Folder() as folder:
            status, said = lab("run", write_json(os.path.join(folder, "sweep.json"), sweep), "--out",
                               os.path.join(folder, "out"), "--jobs", "4")
            self.assertEqual(status, 1, said)
            self.assertIn("run 2 (idle, seed 1) failed: time limit", said)
            runs = table(os.path.join(folder, "out", "runs.csv"))
            self.assertEqual([r["status"] for r in runs], ["ok", "ok", "time limit", "time limit"])
            self.assertEqual([r["tears"] for r in runs], ["0", "0", "", ""])  # figures only for the runs that ended
            counted = {(r["configuration"], r["milestone"]): r for r in table(os.path.join(folder, "out", "milestones.csv"))}
            self.assertEqual(counted[("0", "firstTear")]["runs"], "2")
            self.assertEqual(counted[("1", "firstTear")]["runs"], "0")
            # The failed runs' own files stay for a look; the good ones' are cleared away.
            self.assertEqual(sorted(os.listdir(os.path.join(folder, "out", "runs"))), ["000002", "000003"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
