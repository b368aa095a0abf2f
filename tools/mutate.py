#!/usr/bin/env python3
"""Mutation testing for Ropefall: small deliberate faults, one at a time, judged by the tests.

For each chosen file the runner makes operator mutations (a comparison flipped or made strict or
loose, a boundary moved by one, a statement removed, a constant changed, a condition forced true
or false, && and || swapped), applies them one at a time, rebuilds incrementally, runs the test
binaries that can see the file (found through the build: the targets that compile the file or a
file that includes it, and every test that links one of them) and notes whether a test failed.
Survivors are written as a table: file:line, mutation, surviving.

It never touches the working tree: the tracked files are copied to build/mutation/<preset>/tree
and built there with the preset's own settings, so a run (even one killed outright) leaves the
checkout clean. Each mutated file is restored in the copy after its mutant, also on Ctrl-C, and
the next run brings the copy back in line with the checkout before it starts.

It is gentle on a shared machine: it runs under nice, builds with 4 jobs unless told otherwise,
runs at most as many test binaries at once as it has build jobs (the nearest first, stopping at
the first failure) and gives each
mutant a time limit; a mutant whose tests run past it counts as killed (it hangs), one whose build
runs past it as not built.

    tools/mutate.py src/game src/platform/engine/preference_store.cpp
    tools/mutate.py --per-file 20 --seed 3 src/gameplay          # a seeded sample of each file
    tools/mutate.py --rerun build/mutation/release/results.json  # its survivors again, after new tests
    tools/mutate.py --preset web --target ropefall_site \\
        --judge "python3 tests/web/browser_host_test.py --site {build}/site" src/platform/host/web

Not part of CI (it takes hours over the game's folders); results land in build/mutation/<preset>/.
"""
import argparse
import hashlib
import json
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import asdict, dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc", ".js"}

# ---------------------------------------------------------------------------------------------
# Reading source text: comments and literals masked, so operators are found in code only.


def masked(text, javascript=False):
    """The text with every comment, string and character literal replaced by spaces (newlines
    kept), so that positions stay those of the original."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif not javascript and c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i, end)
            i = end
        elif c in "\"'" or (javascript and c == "`"):
            if c == "'" and not javascript and i > 0 and text[i - 1].isalnum():
                i += 1  # a digit separator (1'000)
                continue
            k = i + 1
            while k < n and text[k] != c:
                k += 2 if text[k] == "\\" else 1
                if c != "`" and k < n and text[k] == "\n":
                    break
            blank(i, min(k + 1, n))
            i = k + 1
        else:
            i += 1
    return "".join(out)


@dataclass
class Mutant:
    file: str  # relative to the repo
    line: int  # 1-based
    column: int  # 0-based, in the line
    operator: str
    original: str  # the replaced text
    replacement: str
    line_text: str  # the original line, stripped
    status: str = "pending"  # killed, survived, equivalent, not built, timeout
    killer: str = ""  # the test (or binary) that failed
    seconds: float = 0.0

    @property
    def key(self):
        return (self.file, self.line_text, self.column, self.operator, self.replacement)

    def describe(self):
        return f"{self.operator}: `{self.original}` -> `{self.replacement}`"


COMPARISONS = ["<=", ">=", "==", "!=", "<", ">"]
NEGATED = {"<": ">=", "<=": ">", ">": "<=", ">=": "<", "==": "!=", "!=": "==", "===": "!==", "!==": "==="}
STRICTNESS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# Binary operators are written with a space each side in this code base; templates, shifts and
# arrows are not, so requiring the spaces keeps those out.
COMPARISON_RE = re.compile(r"(?<=\s)(===|!==|<=|>=|==|!=|<|>)(?=\s)")
LOGIC_RE = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
NUMBER_RE = re.compile(
    r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+\.\d*(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+|\d+)([uUlLfF]*)(?![\w.])")
BOOL_RE = re.compile(r"\b(true|false)\b")
CONDITION_RE = re.compile(r"\b(if|while)\s*\(")
STATEMENT_SKIP = re.compile(
    r"^(if|while|return|break|continue|case|default|using|namespace|typedef|template|friend|public|private|protected|"
    r"static_assert|goto|else|do|for|var|let|const|function|throw)\b")
# A line that starts like a declaration: a type (with qualifiers, templates, pointers) then a name.
DECLARATION = re.compile(r"^(?:(?:const|constexpr|static|inline|mutable|volatile|thread_local|extern)\s+)*"
                         r"[A-Za-z_][\w:]*(?:<[^;]*>)?(?:\s*[\*&]+\s*|\s+)(?:const\s+)?[\*&]?[A-Za-z_]\w*\s*(?:=(?!=)|\{|\(|\[|;)")


def balanced(segment):
    depth = 0
    for c in segment:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return False
    return depth == 0


def closing_paren(line, open_index):
    depth = 0
    for k in range(open_index, len(line)):
        if line[k] == "(":
            depth += 1
        elif line[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    return -1


def changed_number(literal, suffix):
    """One changed value for a number literal, or None."""
    if literal.lower().startswith("0x"):
        return hex(int(literal, 16) + 1) + suffix
    if re.fullmatch(r"\d+", literal):
        value = int(literal)
        return ("1" if value == 0 else "0" if value == 1 else str(value + 1)) + suffix
    value = float(literal)
    new = 1.0 if value == 0 else value * 2
    text = repr(new)
    if "f" in suffix.lower() and "." not in text and "e" not in text:
        text += ".0"
    return text + suffix


def mutants_of(path, text):
    """Every mutant of one file, in line order."""
    rel = str(path.relative_to(REPO)) if path.is_absolute() else str(path)
    javascript = path.suffix == ".js"
    code = masked(text, javascript)
    lines = text.split("\n")
    code_lines = code.split("\n")
    found = []
    previous_end = ";"  # how the last line of code ended

    def add(number, column, operator, original, replacement):
        found.append(Mutant(rel, number, column, operator, original, replacement, lines[number - 1].strip()))

    for index, code_line in enumerate(code_lines):
        number = index + 1
        stripped = code_line.strip()
        if not stripped:
            continue
        if stripped.startswith("#") or stripped.startswith("static_assert") or "{{{" in stripped:
            previous_end = ";"
            continue
        comparison_spans = []
        for match in COMPARISON_RE.finditer(code_line):
            op = match.group(1)
            comparison_spans.append((match.start(), match.end()))
            add(number, match.start(), "comparison flipped", op, NEGATED[op])
            if op in STRICTNESS:
                add(number, match.start(), "strict/loose", op, STRICTNESS[op])
        for match in LOGIC_RE.finditer(code_line):
            add(number, match.start(), "and/or swapped", match.group(1), "||" if match.group(1) == "&&" else "&&")
        for match in NUMBER_RE.finditer(code_line):
            literal, suffix = match.group(1), match.group(2)
            whole = literal + suffix
            near_comparison = any(abs(match.start() - end) <= 1 or abs(start - match.end()) <= 1
                                  for start, end in comparison_spans)
            if near_comparison and re.fullmatch(r"\d+", literal):
                value = int(literal)
                add(number, match.start(), "boundary moved", whole, f"{value + 1}{suffix}")
                if value > 0:
                    add(number, match.start(), "boundary moved", whole, f"{value - 1}{suffix}")
            else:
                add(number, match.start(), "constant changed", whole, changed_number(literal, suffix))
        for match in BOOL_RE.finditer(code_line):
            add(number, match.start(), "constant changed", match.group(1),
                "false" if match.group(1) == "true" else "true")
        for match in CONDITION_RE.finditer(code_line):
            open_index = code_line.index("(", match.start())
            close = closing_paren(code_line, open_index)
            if close < 0:
                continue
            condition = lines[index][open_index + 1:close]
            if condition.strip() in ("true", "false"):
                continue
            for forced in ("true", "false"):
                add(number, open_index + 1, f"condition forced {forced}", condition, forced)
        statement_start = previous_end in (";", "{", "}", ":")
        if (statement_start and stripped.endswith(";") and balanced(stripped) and "{" not in stripped
                and "}" not in stripped and not STATEMENT_SKIP.match(stripped) and not DECLARATION.match(stripped)
                and stripped != ";"):
            start = code_line.index(stripped[0])
            add(number, start, "statement removed", lines[index][start:len(code_line.rstrip())], ";")
        previous_end = stripped[-1]
    return found


def apply(text, mutant):
    lines = text.split("\n")
    line = lines[mutant.line - 1]
    at = mutant.column
    assert line[at:at + len(mutant.original)] == mutant.original, (mutant, line)
    lines[mutant.line - 1] = line[:at] + mutant.replacement + line[at + len(mutant.original):]
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------
# The copy of the checkout and its build.


class Interrupted(Exception):
    pass


def run(command, cwd, timeout=None, capture=True):
    """Runs a command in its own process group; (returncode or None on timeout, output)."""
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE if capture else None,
                               stderr=subprocess.STDOUT if capture else None, text=True,
                               errors="replace", start_new_session=True,
                               shell=isinstance(command, str))
    try:
        output, _ = process.communicate(timeout=timeout)
        return process.returncode, output or ""
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return None, output or ""
    except BaseException:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise


class Workspace:
    def __init__(self, preset, jobs, extra_cache):
        self.preset = preset
        self.jobs = jobs
        self.root = REPO / "build" / "mutation" / preset
        self.tree = self.root / "tree"
        self.extra_cache = extra_cache
        self.build = None  # found after configuring
        self.targets = {}  # name -> target info
        self.objects = {}  # object path -> [dependency paths, absolute]
        self.tests = []  # test binaries: {"name", "artifact", "prefix", "target"}

    def sync(self, ref=None):
        """Brings the copy in line with the checkout (tracked and new files, not ignored ones), or
        with a commit. Only files whose bytes differ are written, so make rebuilds just what changed."""
        wanted = {}  # name -> (bytes, executable)
        if ref:
            listing = subprocess.run(["git", "ls-tree", "-r", "-z", ref], cwd=REPO, capture_output=True,
                                     check=True).stdout.decode().split("\0")
            entries = [line.split("\t", 1) for line in listing if line]
            blobs = [(meta.split()[2], name, meta.split()[0] == "100755") for meta, name in entries
                     if meta.split()[1] == "blob"]
            batch = subprocess.run(["git", "cat-file", "--batch"], cwd=REPO, capture_output=True, check=True,
                                   input="".join(blob + "\n" for blob, _, _ in blobs).encode()).stdout
            at = 0
            for blob, name, executable in blobs:
                header_end = batch.index(b"\n", at)
                size = int(batch[at:header_end].split()[2])
                wanted[name] = (batch[header_end + 1:header_end + 1 + size], executable)
                at = header_end + 1 + size + 1
        else:
            listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=REPO,
                                    capture_output=True, check=True).stdout.decode().split("\0")
            for name in listed:
                if name and (REPO / name).is_file():
                    wanted[name] = ((REPO / name).read_bytes(), os.access(REPO / name, os.X_OK))
        written = 0
        for name in sorted(wanted):
            data, executable = wanted[name]
            copy = self.tree / name
            if copy.is_file() and copy.read_bytes() == data:
                continue
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_bytes(data)
            copy.chmod(0o755 if executable else 0o644)
            written += 1
        for folder in ("src", "tests", "cmake", "web", "bench", "scripts", "tools"):
            base = self.tree / folder
            if not base.is_dir():
                continue
            for copy in base.rglob("*"):
                if copy.is_file() and str(copy.relative_to(self.tree)) not in wanted:
                    copy.unlink()
                    written += 1
        return written

    def configure(self):
        build = self.tree / "build" / self.preset
        query = build / ".cmake" / "api" / "v1" / "query"
        query.mkdir(parents=True, exist_ok=True)
        (query / "codemodel-v2").touch()
        command = ["cmake", "--preset", self.preset] + [f"-D{setting}" for setting in self.extra_cache]
        code, output = run(command, self.tree)
        if code != 0:
            raise SystemExit(f"configuring the copy failed:\n{output[-3000:]}")
        self.build = build

    def build_targets(self, targets=None, timeout=None):
        command = ["cmake", "--build", str(self.build), "-j", str(self.jobs)]
        if targets:
            command += ["--target"] + sorted(targets)
        return run(command, self.tree, timeout=timeout)

    def read_model(self):
        """Targets, their sources, dependencies and artifacts from CMake's file API; the objects'
        dependency files from the build; the test binaries from CTest."""
        reply = self.build / ".cmake" / "api" / "v1" / "reply"
        index = json.loads(max(reply.glob("index-*.json")).read_text())
        codemodel_file = next(r["jsonFile"] for r in index["reply"].values() if isinstance(r, dict) and r.get("kind") == "codemodel")
        codemodel = json.loads((reply / codemodel_file).read_text())
        by_id = {}
        for entry in codemodel["configurations"][0]["targets"]:
            data = json.loads((reply / entry["jsonFile"]).read_text())
            by_id[data["id"]] = data
        for data in by_id.values():
            self.targets[data["name"]] = {
                "type": data["type"],
                "deps": [by_id[d["id"]]["name"] for d in data.get("dependencies", [])],
                "sources": {str((self.tree / s["path"]).resolve()) if not os.path.isabs(s["path"]) else s["path"]
                            for s in data.get("sources", [])},
                "artifacts": [str((self.build / a["path"]).resolve()) if not os.path.isabs(a["path"]) else a["path"]
                              for a in data.get("artifacts", [])],
                "build_dir": data["paths"]["build"],
            }
        for depfile in self.build.rglob("*.o.d"):
            text = depfile.read_text(errors="replace").replace("\\\n", " ")
            head, _, rest = text.partition(":")
            paths = [str((self.build / p).resolve()) if not os.path.isabs(p) else os.path.realpath(p)
                     for p in rest.split()]
            obj = str(depfile)[:-2]
            self.objects[obj] = paths
        code, output = run(["ctest", "--test-dir", str(self.build), "--show-only=json-v1"], self.tree)
        artifacts = {a: name for name, t in self.targets.items() for a in t["artifacts"]}
        seen = {}
        for test in json.loads(output[output.index("{"):])["tests"]:
            command = test.get("command", [])
            for position, word in enumerate(command):
                target = artifacts.get(os.path.realpath(word))
                if target and target not in seen:
                    seen[target] = {"name": target, "artifact": word, "prefix": command[:position], "target": target,
                                    "folder": self.targets[target]["build_dir"]}
        self.tests = list(seen.values())

    def dependents(self, names):
        """Every target that depends on one of `names`, those included."""
        result, changed = set(names), True
        while changed:
            changed = False
            for name, target in self.targets.items():
                if name not in result and any(d in result for d in target["deps"]):
                    result.add(name)
                    changed = True
        return result

    def seeing(self, path):
        """The targets whose build reads the file: those that compile it or an object that includes it."""
        absolute = str((self.tree / path).resolve())
        owners = {name for name, t in self.targets.items() if absolute in t["sources"]}
        folders = {str((self.build / t["build_dir"] / "CMakeFiles" / f"{name}.dir").resolve()) + "/": name
                   for name, t in self.targets.items()}
        for obj in self.objects_of(path):
            for folder, name in folders.items():
                if obj.startswith(folder):
                    owners.add(name)
        return owners

    def objects_of(self, path):
        absolute = str((self.tree / path).resolve())
        return sorted(obj for obj, paths in self.objects.items() if absolute in paths)


def digest(paths):
    h = hashlib.sha256()
    for p in paths:
        h.update(p.encode())
        h.update(Path(p).read_bytes() if Path(p).exists() else b"missing")
    return h.hexdigest()


# ---------------------------------------------------------------------------------------------
# Judging.


class Judge:
    """The tests a file can be seen by, nearest first; each runs to its first failure."""

    def __init__(self, workspace, path, custom, custom_targets, time_limit):
        self.workspace = workspace
        self.path = path
        self.time_limit = time_limit
        self.custom = custom
        if custom:
            self.targets = set(custom_targets)
            self.binaries = []
        else:
            seeing = workspace.seeing(path)
            reach = workspace.dependents(seeing)
            self.binaries = [t for t in workspace.tests if t["target"] in reach]
            # Executables the tests may start (the program), never the benchmarks.
            executables = {n for n in reach if workspace.targets[n]["type"] == "EXECUTABLE"
                           and not workspace.targets[n]["build_dir"].startswith("bench")}
            self.targets = executables | {t["target"] for t in self.binaries} | set(custom_targets)
            mirror = "tests/" + str(Path(path).parent).removeprefix("src/")
            self.binaries.sort(key=lambda t: (not t["folder"].startswith(mirror), t["folder"].count("/"), t["name"]))
        self.durations = {}

    def commands(self):
        if self.custom:
            build = str(self.workspace.build)
            return [(command, command.replace("{build}", build)) for command in self.custom]
        return [(t["name"], t["prefix"] + [t["artifact"], "--gtest_fail_fast", "--gtest_brief=1"]) for t in self.binaries]

    def run(self, deadline, jobs=1, skip=()):
        """None when every test passed; else (what failed, whether it hung). Up to `jobs` test
        commands run at once, nearest first; the first failure ends the others. Commands named in
        `skip` are not run."""
        waiting = [(name, command) for name, command in self.commands() if name not in skip]
        running = {}  # process -> (name, started)
        verdict = None
        try:
            while (waiting or running) and verdict is None:
                while waiting and len(running) < jobs:
                    name, command = waiting.pop(0)
                    # Output goes to a file: a pipe that fills up would stop a chatty test.
                    sink = tempfile.TemporaryFile(mode="w+", errors="replace")
                    process = subprocess.Popen(command, cwd=self.workspace.tree, stdout=sink, stderr=subprocess.STDOUT,
                                               start_new_session=True, shell=isinstance(command, str))
                    running[process] = (name, time.monotonic(), sink)
                for process, (name, started, sink) in list(running.items()):
                    if process.poll() is None:
                        continue
                    sink.seek(0)
                    output = sink.read()
                    sink.close()
                    del running[process]
                    self.durations[name] = time.monotonic() - started
                    if process.returncode != 0:
                        failed = re.search(r"\[  FAILED  \] (\S+)", output) or re.search(r"^FAILED (.*)$", output, re.M)
                        verdict = (f"{name}: {failed.group(1)}" if failed else f"{name} (exit {process.returncode})", False)
                        break
                if verdict is None and running:
                    if time.monotonic() > deadline:
                        verdict = (next(iter(running.values()))[0], True)
                    else:
                        time.sleep(0.05)
        finally:
            for process, (_, _, sink) in running.items():
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
                sink.close()
        return verdict


# ---------------------------------------------------------------------------------------------


def chosen_files(arguments, ref=None):
    """The source files under the named files and folders, in the checkout or in a commit."""
    if ref:
        names = subprocess.run(["git", "ls-tree", "-r", "-z", "--name-only", ref], cwd=REPO, capture_output=True,
                               check=True).stdout.decode().split("\0")
    else:
        names = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=REPO, capture_output=True,
                               check=True).stdout.decode().split("\0")
    files = []
    for argument in arguments:
        wanted = str((REPO / argument).resolve().relative_to(REPO)) if not os.path.isabs(argument) else \
            str(Path(argument).resolve().relative_to(REPO))
        found = sorted(n for n in names if (n == wanted or n.startswith(wanted.rstrip("/") + "/"))
                       and Path(n).suffix in SOURCE_SUFFIXES)
        if not found:
            raise SystemExit(f"no source file at {argument}" + (f" in {ref}" if ref else ""))
        files += found
    return list(dict.fromkeys(files))


def source_text(name, ref=None):
    if ref:
        return subprocess.run(["git", "show", f"{ref}:{name}"], cwd=REPO, capture_output=True, check=True).stdout.decode()
    return (REPO / name).read_text()


def sample(mutants, per_file, fraction, seed):
    by_file = {}
    for m in mutants:
        by_file.setdefault(m.file, []).append(m)
    kept = []
    for name, group in by_file.items():
        rng = random.Random(f"{seed}:{name}")
        count = len(group)
        if fraction is not None:
            count = max(1, round(len(group) * fraction))
        if per_file is not None:
            count = min(count, per_file)
        # A seeded shuffle, so a smaller sample is the start of a larger one.
        order = list(group)
        rng.shuffle(order)
        kept += sorted(order[:count], key=lambda m: (m.line, m.column, m.operator))
    return kept


def folder_of(file):
    parts = Path(file).parts
    if parts[:3] == ("src", "platform", "engine"):
        return "src/platform/engine (preference store)"
    if parts[:2] == ("src", "platform"):
        return "/".join(parts[:4])
    return "/".join(parts[:2])


def summary(mutants):
    """Per folder: how many mutants the tests judged, how many they killed (a failure or a hang),
    and, apart, those the compiler made the same code of and those that did not build."""
    rows = {}
    for m in mutants:
        row = rows.setdefault(folder_of(m.file), {"killed": 0, "survived": 0, "equivalent": 0, "not built": 0})
        status = "killed" if m.status == "timeout" else m.status
        if status in row:
            row[status] += 1
    lines = ["| folder | mutants judged | killed | survived | kill rate | same code | not built |",
             "|---|---|---|---|---|---|---|"]
    for folder in sorted(rows):
        r = rows[folder]
        judged = r["killed"] + r["survived"]
        rate = f"{100 * r['killed'] / judged:.0f} %" if judged else "-"
        lines.append(f"| {folder} | {judged} | {r['killed']} | {r['survived']} | {rate} | {r['equivalent']} | {r['not built']} |")
    return "\n".join(lines)


def survivors_table(mutants):
    lines = ["| file:line | mutation | surviving |", "|---|---|---|"]
    for m in mutants:
        if m.status == "survived":
            code = m.line_text.replace("|", "\\|")
            lines.append(f"| {m.file}:{m.line} | {m.describe().replace('|', chr(92) + '|')} | `{code}` |")
    return "\n".join(lines)


def write_results(out, mutants, settings):
    out.mkdir(parents=True, exist_ok=True)
    (out / "results.json").write_text(json.dumps({"settings": settings, "mutants": [asdict(m) for m in mutants]},
                                                 indent=1) + "\n")
    (out / "survivors.md").write_text("# Mutation run\n\n" + summary(mutants) + "\n\n## Survivors\n\n" +
                                      survivors_table(mutants) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("paths", nargs="*", help="files or folders to mutate (relative to the repo)")
    parser.add_argument("--preset", default="release", help="the CMake preset the copy is built with")
    parser.add_argument("--jobs", type=int, default=4, help="build jobs (default 4)")
    parser.add_argument("--time-limit", type=float, default=300, help="seconds each mutant's tests may take")
    parser.add_argument("--build-limit", type=float, default=900, help="seconds each mutant's build may take")
    parser.add_argument("--per-file", type=int, help="at most this many mutants of each file (a seeded sample)")
    parser.add_argument("--fraction", type=float, help="this share of each file's mutants (a seeded sample)")
    parser.add_argument("--seed", default="1", help="seed of the sample")
    parser.add_argument("--operators", help="only these operators (comma-separated, as the table names them)")
    parser.add_argument("--judge", action="append", default=[],
                        help="a shell command to judge with instead of the test binaries ({build}: the copy's build"
                             " folder); may be given more than once")
    parser.add_argument("--target", action="append", default=[], help="a build target to rebuild for each mutant")
    parser.add_argument("--cache", action="append", default=[], help="a CMake cache setting for the copy (NAME=VALUE)")
    parser.add_argument("--rerun", type=Path, help="judge again the survivors of an earlier results.json")
    parser.add_argument("--ref", help="mutate the files of this commit (default: the checkout as it is)")
    parser.add_argument("--resume", action="store_true", help="keep what an interrupted run into the same --out judged")
    parser.add_argument("--list", action="store_true", help="only list the mutants")
    parser.add_argument("--out", type=Path, help="where results.json and survivors.md go (default build/mutation/<preset>)")
    options = parser.parse_args()

    previous = None
    if options.rerun:
        previous = json.loads(options.rerun.read_text())
        for name in ("preset", "judge", "target", "cache"):
            if not getattr(options, name) or getattr(options, name) == parser.get_default(name):
                setattr(options, name, previous["settings"].get(name, getattr(options, name)))
        files = sorted({m["file"] for m in previous["mutants"]})
    else:
        if not options.paths:
            parser.error("name files or folders to mutate, or --rerun a results file")
        files = chosen_files(options.paths, options.ref)

    all_mutants = []
    for name in files:
        all_mutants += mutants_of(Path(name), source_text(name, options.ref))
    if options.operators:
        wanted = {o.strip() for o in options.operators.split(",")}
        all_mutants = [m for m in all_mutants if m.operator in wanted]
    if previous:
        old = {tuple(m[k] for k in ("file", "line_text", "column", "operator", "replacement")): m
               for m in previous["mutants"]}
        mutants = []
        for m in all_mutants:
            before = old.get(m.key)
            if before is None:
                continue
            if before["status"] == "survived":
                mutants.append(m)
            else:
                m.status, m.killer = before["status"], before["killer"]
                mutants.append(m)
    else:
        mutants = sample(all_mutants, options.per_file, options.fraction, options.seed)

    out = options.out or (REPO / "build" / "mutation" / options.preset)
    if options.resume and (out / "results.json").exists():
        # Carry over what an interrupted run of the same mutants had judged already.
        judged = {tuple(m[k] for k in ("file", "line_text", "column", "operator", "replacement")): m
                  for m in json.loads((out / "results.json").read_text())["mutants"] if m["status"] != "pending"}
        # Mutants it judged outside this sample are kept too: a smaller sample can go on from a
        # larger one.
        chosen = {m.key for m in mutants}
        mutants += [m for m in all_mutants if m.key in judged and m.key not in chosen]
        mutants.sort(key=lambda m: (m.file, m.line, m.column, m.operator))
        for m in mutants:
            if m.status == "pending" and m.key in judged:
                m.status, m.killer, m.seconds = (judged[m.key][k] for k in ("status", "killer", "seconds"))

    if options.list:
        for m in mutants:
            print(f"{m.file}:{m.line}: {m.describe()}    {m.line_text}")
        print(f"{len(mutants)} mutants of {len(all_mutants)} in {len(files)} files")
        return 0

    os.nice(10)
    settings = {"preset": options.preset, "judge": options.judge, "target": options.target, "cache": options.cache,
                "ref": options.ref,
                "seed": options.seed, "per_file": options.per_file, "fraction": options.fraction}
    workspace = Workspace(options.preset, options.jobs, options.cache)
    workspace.tree.mkdir(parents=True, exist_ok=True)

    def stop(signum, frame):
        raise Interrupted()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    restore = None  # (path, original bytes) while a mutant is applied
    started = time.monotonic()
    try:
        print(f"copying {options.ref or 'the checkout'} to {workspace.tree}: {workspace.sync(options.ref)} files written", flush=True)
        workspace.configure()
        print(f"building the copy ({workspace.build}) with {options.jobs} jobs", flush=True)
        # A run with its own judges needs only their targets; else everything, for the tests.
        code, output = workspace.build_targets(options.target if options.judge else None)
        if code != 0:
            raise SystemExit(f"the unmutated copy does not build:\n{output[-3000:]}")
        workspace.read_model()
        pending = [m for m in mutants if m.status == "pending"]
        passed_unmutated = set()
        done = 0
        for name in dict.fromkeys(m.file for m in pending):
            of_file = [m for m in pending if m.file == name]
            judge = Judge(workspace, name, options.judge, options.target, options.time_limit)
            if not judge.custom and not judge.binaries:
                print(f"{name}: no test can see it; skipped", flush=True)
                for m in of_file:
                    m.status = "no tests"
                continue
            code, output = workspace.build_targets(judge.targets, timeout=options.build_limit)
            if code != 0:
                raise SystemExit(f"the unmutated copy does not build {sorted(judge.targets)}:\n{output[-3000:]}")
            objects = workspace.objects_of(name)
            baseline = digest(objects) if objects else None
            # The unmutated tests pass once per run: the copy is the same between mutants.
            failure = judge.run(time.monotonic() + max(options.time_limit, 600), options.jobs, skip=passed_unmutated)
            if failure:
                raise SystemExit(f"{name}: the tests fail without a mutant: {failure[0]}")
            passed_unmutated.update(c for c, _ in judge.commands())
            print(f"{name}: {len(of_file)} mutants; judged by {', '.join(c for c, _ in judge.commands())}", flush=True)
            path = workspace.tree / name
            original = path.read_bytes()
            text = original.decode()
            for m in of_file:
                began = time.monotonic()
                restore = (path, original)
                path.write_text(apply(text, m))
                code, output = workspace.build_targets(judge.targets, timeout=options.build_limit)
                if code != 0:
                    m.status = "not built"
                elif baseline is not None and digest(objects) == baseline:
                    m.status = "equivalent"  # the compiler made the same code of it
                else:
                    verdict = judge.run(time.monotonic() + options.time_limit, options.jobs)
                    if verdict is None:
                        m.status = "survived"
                    else:
                        m.status = "timeout" if verdict[1] else "killed"
                        m.killer = verdict[0]
                path.write_bytes(original)
                restore = None
                m.seconds = round(time.monotonic() - began, 1)
                done += 1
                print(f"[{done}/{len(pending)}] {m.file}:{m.line} {m.describe()}: {m.status}"
                      + (f" ({m.killer})" if m.killer else "") + f" {m.seconds} s", flush=True)
                write_results(out, mutants, settings)
    except Interrupted:
        print("interrupted: the mutated file is put back", flush=True)
        return_code = 130
    else:
        return_code = 0
    finally:
        if restore:
            restore[0].write_bytes(restore[1])
        write_results(out, mutants, settings)
    print(summary(mutants))
    print(f"results in {out / 'results.json'}, survivors in {out / 'survivors.md'}; "
          f"{(time.monotonic() - started) / 60:.0f} min", flush=True)
    return return_code


if __name__ == "__main__":
    sys.exit(main())
