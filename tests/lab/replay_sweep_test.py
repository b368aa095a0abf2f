"""Recorded sessions in ropefall-lab sweeps, through the real programs: a replay as a player profile
plays its session's game again where the tuning is the recording's (and another game where it is
not), a sweep that starts from a replay at a moment plays what single runs from that moment play,
and a replay that is missing, damaged or at odds with the sweep is one line."""
import json
import os
import subprocess
import sys
import unittest

import lab_support as support
from lab_support import Folder, lab, table, write_json
from lab_test import milestones_of

RECORDED_TUNING = {"ballCostMultiplier": 40}
MILESTONES = ["firstTear", "firstSale", "firstPurchase"] + [f"kind{k}" for k in range(1, 20)]


def ropefall(*arguments):
    """The game program, its output kept: (status, output)."""
    done = subprocess.run([support.ROPEFALL, *map(str, arguments)], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=300)
    return done.returncode, done.stdout


def played(folder, *arguments):
    """A headless run with its events and report in `folder`: (milestones, report)."""
    status, said = ropefall("--headless", "--data-dir", os.path.join(folder, "data"), "--events",
                            os.path.join(folder, "events.jsonl"), "--report", os.path.join(folder, "report.json"),
                            *arguments)
    assert status == 0, said
    with open(os.path.join(folder, "report.json")) as report:
        found = milestones_of(support.events(os.path.join(folder, "events.jsonl")))
        # Times to events only: the lab's tests check its per-minute figures.
        return {k: t for k, t in found.items() if k not in ("cashPerMinute", "saleDepth")}, json.load(report)


def row_milestones(row):
    """A runs.csv row's milestones, as milestones_of finds them in an event stream."""
    return {name: float(time) for name, time in row.items()
            if time and (name in MILESTONES or (name.startswith("income") and name[6:].isdigit()))}


class ReplaySweepTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Folder()
        cls.root = cls.folder.__enter__()
        # A tuned session of the player bot, recorded: the replay the sweeps name.
        cls.sweeps = os.path.join(cls.root, "sweeps")
        os.makedirs(cls.sweeps)
        cls.replay = os.path.join(cls.sweeps, "session.replay")
        session = os.path.join(cls.root, "session")
        cls.recorded, cls.recorded_report = played(
            session, "--bot", "player", "--seed", "3", "--seconds", "60", "--record", cls.replay,
            "--tuning", write_json(os.path.join(cls.root, "recorded.json"), RECORDED_TUNING))

    @classmethod
    def tearDownClass(cls):
        cls.folder.__exit__()

    def sweep(self, name, sweep):
        """The sweep run from a folder of its own (its replay named from the sweep's folder): status,
        what the lab said, runs.csv."""
        out = os.path.join(self.root, name)
        status, said = lab("run", write_json(os.path.join(self.sweeps, name + ".json"), sweep), "--out", out,
                           "--jobs", "4")
        runs = table(os.path.join(out, "runs.csv")) if os.path.exists(os.path.join(out, "runs.csv")) else []
        return status, said, runs

    def test_a_replay_as_profile_plays_its_session_again_under_the_recorded_tuning(self):
        self.assertIn("kind1", self.recorded)
        status, said, runs = self.sweep("as-profile", {
            "seconds": 60, "profiles": [{"replay": "session.replay"}], "seeds": [3],
            "tuning": {"increaseSpawnSpeed": [15, 25]}, "set": RECORDED_TUNING})
        self.assertEqual(status, 0, said)
        self.assertEqual([(r["profile"], r["increaseSpawnSpeed"], r["status"]) for r in runs],
                         [("replay:session.replay", "15", "ok"), ("replay:session.replay", "25", "ok")])
        recorded, faster = runs
        self.assertEqual(row_milestones(recorded), self.recorded)
        self.assertEqual(recorded["stateHash"], self.recorded_report["stateHash"])
        self.assertEqual(int(recorded["tears"]), self.recorded_report["ropesCut"])
        # A faster stream: the same presses in another game, played to its end (no fingerprint
        # of the session is held against it).
        self.assertNotEqual(faster["stateHash"], recorded["stateHash"])
        self.assertLess(float(faster["firstTear"]), float(recorded["firstTear"]))

    def test_a_sweep_from_a_moment_of_a_replay_plays_what_single_runs_from_there_play(self):
        status, said, runs = self.sweep("from-20s", {
            "seconds": 60, "profiles": ["engaged"], "seeds": [1, 2], "replay": "session.replay", "until": 20,
            "tuning": {"engaged.sellAtDepth": [0, 40]}, "set": RECORDED_TUNING})
        self.assertEqual(status, 0, said)
        self.assertEqual(len(runs), 4)
        for row in runs:
            with self.subTest(seed=row["seed"], sellAtDepth=row["engaged.sellAtDepth"]), Folder() as single:
                tuning = write_json(os.path.join(single, "tuning.json"),
                                    {**RECORDED_TUNING, "engaged.sellAtDepth": int(row["engaged.sellAtDepth"])})
                milestones, report = played(single, "--replay", self.replay, "--until", "20", "--bot", "engaged",
                                            "--seed", row["seed"], "--seconds", "60", "--tuning", tuning)
                self.assertEqual(row["status"], "ok")
                self.assertEqual(row["stateHash"], report["stateHash"])
                self.assertEqual(row_milestones(row), milestones)
                # Up to the moment it is the recorded session.
                self.assertEqual({k: t for k, t in milestones.items() if t <= 20},
                                 {k: t for k, t in self.recorded.items() if t <= 20})
        self.assertNotEqual(runs[0]["stateHash"], runs[1]["stateHash"], "the seed seeds the profile that plays on")

    def test_a_replay_the_sweep_cannot_use_is_one_line_before_any_run(self):
        damaged = os.path.join(self.sweeps, "damaged.replay")
        data = bytearray(support.read(self.replay, "rb"))
        data[len(data) // 2] ^= 0x40
        with open(damaged, "wb") as out:
            out.write(data)
        os.makedirs(os.path.join(self.sweeps, "folder.replay"), exist_ok=True)
        base = {"seconds": 60, "profiles": ["engaged"], "seeds": [1]}
        checksum = "is damaged (its checksum does not match; cut short or edited?)"
        cases = [
            ("a missing start", {**base, "replay": "missing.replay", "until": 5},
             f"ropefall-lab: replay '{self.sweeps}/missing.replay' is missing"),
            ("a missing profile", {**base, "profiles": [{"replay": "missing.replay"}]},
             f"ropefall-lab: replay '{self.sweeps}/missing.replay' is missing"),
            ("a folder", {**base, "replay": "folder.replay", "until": 5},
             f"ropefall-lab: replay '{self.sweeps}/folder.replay' is a folder, not a file"),
            ("a damaged start", {**base, "replay": "damaged.replay", "until": 5},
             f"ropefall-lab: ropefall: --replay '{damaged}' {checksum}"),
            ("a damaged profile", {**base, "profiles": ["idle", {"replay": "damaged.replay"}]},
             f"ropefall-lab: profile 'replay:damaged.replay': ropefall: --replay '{damaged}' {checksum}"),
            ("a moment after its end", {**base, "seconds": 100, "replay": "session.replay", "until": 61},
             "ropefall-lab: ropefall: --until 61: the replay ends at 60 s"),
            ("another scene", {**base, "replay": "session.replay", "until": 5, "tuning": {"ballCostMultiplier": [40, 80]}},
             "ropefall-lab: configuration 1 (engaged ballCostMultiplier=80): ropefall: --tuning '"),
        ]
        for name, sweep, line in cases:
            with self.subTest(name):
                out = os.path.join(self.root, "refused")
                status, said = lab("run", write_json(os.path.join(self.sweeps, "refused.json"), sweep), "--out", out)
                self.assertEqual(status, 2, said)
                self.assertEqual(said.count("\n"), 1, said)
                self.assertTrue(said.startswith(line), said)
                self.assertEqual(os.listdir(out) if os.path.exists(out) else [], [])
        self.assertIn("sets 'ballCostMultiplier' to 80, but the replay was recorded with 40", said)

    def test_a_replay_profile_no_run_can_play_fails_its_runs_and_the_sweep_goes_on(self):
        # Recorded at another step: its steps are other moments of this game, so its runs refuse it.
        other_step = os.path.join(self.sweeps, "other-step.replay")
        with Folder() as scratch:
            status, said = ropefall("--headless", "--bot", "tapper", "--seconds", "5", "--fixed-step", "0.02",
                                    "--data-dir", scratch, "--record", other_step)
            self.assertEqual(status, 0, said)
        status, said, runs = self.sweep("other-step", {
            "seconds": 10, "profiles": ["idle", {"replay": "other-step.replay"}], "seeds": [1, 2]})
        self.assertEqual(status, 1, said)
        self.assertEqual([r["status"] for r in runs][:2], ["ok", "ok"])
        for row in runs[2:]:
            self.assertTrue(row["status"].startswith("exit 2: ropefall: --bot 'replay:"), row["status"])
            self.assertIn("was recorded at a step of 0.02 s and this run's is 0.0166667 s", row["status"])
        self.assertIn("run 2 (replay:other-step.replay, seed 1) failed: exit 2", said)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
