"""What the lab's tests share: the programs under test, temporary folders, running the lab and
reading its tables."""
import csv
import io
import json
import os
import resource
import signal
import subprocess
import tempfile

LAB = os.environ.get("ROPEFALL_LAB", "")
ROPEFALL = os.environ.get("ROPEFALL_PROGRAM", "")
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESULT_FILES = ["runs.csv", "series.csv", "milestones.csv", "curves.csv", "report.html", "sweep.json"]


def lab(*arguments, timeout=600, file_size_limit=None):
    """ropefall-lab with these arguments: (status, standard error). With file_size_limit, no file
    the lab writes may grow past that many bytes, as on a disk that fills up."""

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    done = subprocess.run([LAB, *map(str, arguments)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=timeout, preexec_fn=limited if file_size_limit is not None else None)
    return done.returncode, done.stderr


def write_json(path, value):
    with open(path, "w") as out:
        json.dump(value, out)
    return path


def table(path):
    with open(path, newline="") as text:
        return list(csv.DictReader(text))


def read(path, mode="r"):
    with open(path, mode) as text:
        return text.read()


def events(path):
    with open(path) as lines:
        return [json.loads(line) for line in lines if line.strip()]


class Folder:
    """A temporary folder, removed afterwards."""

    def __enter__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="ropefall-lab-test-")
        return self._folder.name

    def __exit__(self, *_):
        self._folder.cleanup()
