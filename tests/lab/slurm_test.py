"""A sweep on a real Slurm cluster of one node (Debian's slurmctld, slurmd and munge, started here
in a scratch folder and stopped afterwards): src/lab/slurm/submit-sweep runs it as a job array
of shards and merges them, and the merged results equal those of one `ropefall-lab run`."""
import os
import shutil
import socket
import subprocess
import sys
import time
import unittest

import lab_support as support

SMALL_SWEEP = {"name": "slurm", "seconds": 30, "profiles": ["player"], "seeds": [1, 2],
               "tuning": {"ballCostMultiplier": [40, 160]}}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def tool(name):
    found = shutil.which(name) or shutil.which(name, path="/usr/sbin:/usr/bin:/sbin:/bin")
    if not found:
        raise RuntimeError(f"{name} is missing: scripts/setup lab installs Slurm and munge")
    return found


class Cluster:
    """munged, slurmctld and slurmd in one folder, on free ports, with this user as Slurm's user."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.outputs = []
        # munged refuses a socket in a folder, or under one, that others cannot reach.
        os.makedirs(folder, exist_ok=True)
        for path in (os.path.dirname(folder), folder):
            os.chmod(path, 0o755)
        for sub in ("munge", "state", "spool", "log"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        os.chmod(os.path.join(folder, "munge"), 0o700)
        run_dir = os.path.join(folder, "run")
        os.makedirs(run_dir, exist_ok=True)
        os.chmod(run_dir, 0o755)
        self.key = os.path.join(folder, "munge", "munge.key")
        self.socket = os.path.join(run_dir, "munge.socket")
        subprocess.run([tool("mungekey"), "-c", "-k", self.key], check=True, stdout=subprocess.DEVNULL)
        os.chmod(self.key, 0o600)
        self.host = socket.gethostname().split(".")[0]
        self.conf = os.path.join(folder, "slurm.conf")
        user = subprocess.run(["id", "-un"], capture_output=True, text=True, check=True).stdout.strip()
        settings = {
            "ClusterName": "ropefalllab",
            "SlurmctldHost": f"{self.host}(127.0.0.1)",
            "SlurmctldPort": free_port(), "SlurmdPort": free_port(),
            "SlurmUser": user, "SlurmdUser": user,
            "AuthType": "auth/munge", "CredType": "cred/munge", "AuthInfo": f"socket={self.socket}",
            "StateSaveLocation": os.path.join(folder, "state"),
            "SlurmdSpoolDir": os.path.join(folder, "spool"),
            "SlurmctldPidFile": os.path.join(folder, "run", "slurmctld.pid"),
            "SlurmdPidFile": os.path.join(folder, "run", "slurmd.pid"),
            "SlurmctldLogFile": os.path.join(folder, "log", "slurmctld.log"),
            "SlurmdLogFile": os.path.join(folder, "log", "slurmd.log"),
            "ProctrackType": "proctrack/linuxproc", "TaskPlugin": "task/none",
            "JobAcctGatherType": "jobacct_gather/none", "AccountingStorageType": "accounting_storage/none",
            "SelectType": "select/cons_tres", "SelectTypeParameters": "CR_Core",
            "MailProg": "/bin/true", "ReturnToService": 2, "SchedulerType": "sched/backfill",
        }
        cpus = os.cpu_count()
        lines = [f"{key}={value}" for key, value in settings.items()]
        lines.append(f"NodeName={self.host} NodeAddr=127.0.0.1 CPUs={cpus} State=UNKNOWN")
        lines.append(f"PartitionName=lab Nodes={self.host} Default=YES MaxTime=INFINITE State=UP")
        with open(self.conf, "w") as conf:
            conf.write("\n".join(lines) + "\n")
        self.env = dict(os.environ, SLURM_CONF=self.conf)

    def start(self):
        munge = os.path.join(self.folder, "munge")
        self._spawn([tool("munged"), "-F", f"--key-file={self.key}", f"--socket={self.socket}",
                     f"--pid-file={os.path.join(munge, 'munged.pid')}", f"--log-file={os.path.join(munge, 'munged.log')}",
                     f"--seed-file={os.path.join(munge, 'munged.seed')}"], "munged")
        self._wait("munged's socket", lambda: os.path.exists(self.socket), 20)
        self._spawn([tool("slurmctld"), "-D", "-i", "-f", self.conf], "slurmctld")
        self._spawn([tool("slurmd"), "-D", "-f", self.conf], "slurmd")
        self._wait("the node to be idle", lambda: self.command("sinfo", "-h", "-o", "%t").strip() == "idle", 120)

    def command(self, name, *arguments, timeout=30):
        done = subprocess.run(["timeout", str(timeout), tool(name), *arguments], env=self.env, capture_output=True,
                              text=True)
        return done.stdout

    def stop(self):
        subprocess.run(["timeout", "20", tool("scontrol"), "shutdown"], env=self.env, capture_output=True)
        for name, process in reversed(self.processes):
            if name == "munged":
                process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for output in self.outputs:
            output.close()

    def logs(self):
        text = ""
        for name in ("munged.out", "slurmctld.out", "slurmd.out", "slurmctld.log", "slurmd.log"):
            path = os.path.join(self.folder, "log", name)
            if os.path.exists(path):
                text += f"--- {name}\n" + support.read(path)[-4000:]
        return text

    def _spawn(self, command, name):
        log = open(os.path.join(self.folder, "log", name + ".out"), "w")
        self.outputs.append(log)
        self.processes.append((name, subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                                      stdin=subprocess.DEVNULL)))

    def _wait(self, what, condition, seconds):
        deadline = time.monotonic() + seconds
        while not condition():
            for name, process in self.processes:
                if process.poll() is not None:
                    raise RuntimeError(f"{name} ended (status {process.returncode}) before {what}\n{self.logs()}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"no {what} after {seconds} s\n{self.logs()}")
            time.sleep(0.1)


class SlurmSweepTest(unittest.TestCase):
    def test_a_job_array_of_shards_merges_into_the_results_of_one_run(self):
        with support.Folder() as folder:
            sweep = support.write_json(os.path.join(folder, "sweep.json"), SMALL_SWEEP)
            local = os.path.join(folder, "local")
            status, said = support.lab("run", sweep, "--out", local, "--jobs", "2")
            self.assertEqual(status, 0, said)
            cluster = Cluster(os.path.join(folder, "cluster"))
            cluster.start()
            try:
                out = os.path.join(folder, "slurm")
                submit = os.path.join(support.SOURCE, "src", "lab", "slurm", "submit-sweep")
                # In the test's own process group, so a stopped test takes the submission with it.
                done = subprocess.run([submit, sweep, out, "--shards", "3", "--cpus", "1", "--lab", support.LAB,
                                       "--wait"], env=cluster.env, capture_output=True, text=True, timeout=600)
                self.assertEqual(done.returncode, 0, done.stderr + cluster.logs())
            finally:
                cluster.stop()
            self.assertEqual(sorted(os.listdir(out)), ["merged", "shard-1", "shard-2", "shard-3", "slurm"])
            for name in support.RESULT_FILES:
                self.assertEqual(support.read(os.path.join(out, "merged", name), "rb"),
                                 support.read(os.path.join(local, name), "rb"), name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
