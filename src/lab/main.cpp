// ropefall-lab: plays the game many times through the ropefall program and tables its pacing.
//   ropefall-lab run SWEEP.json --out DIR [--jobs N] [--shard I/N] [--keep-runs] [--ropefall PATH]
//   ropefall-lab merge DIR... --out DIR
// Exit status: 0 when every run ended well, 1 when some failed (they are listed; the results of
// the rest are written), 2 for a command line, sweep or folder it cannot use, 130 when stopped.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "lab/results.h"
#include "lab/sweep_runner.h"

namespace {

constexpr const char* kUsage =
    "Usage: ropefall-lab run SWEEP.json --out DIR [--jobs N] [--shard I/N] [--keep-runs] [--ropefall PATH]\n"
    "       ropefall-lab merge DIR... --out DIR\n"
    "  run    plays every run of the sweep (or of its shard I of N) with ropefall, N at a time (default:\n"
    "         one per core), and writes runs.csv, series.csv, milestones.csv, curves.csv, report.html\n"
    "         and charts/ into DIR (a new or empty folder); --keep-runs keeps every run's own files\n"
    "  merge  joins the results folders of a sweep's shards into one, as one run would have made it\n";

// Returns the exit status for unusable input, so that a caller can report and leave in one
// statement.
int Fail(const std::string& line) {
  std::fprintf(stderr, "ropefall-lab: %s\n", line.c_str());
  return 2;
}

// The folder of the running program, taken from the link Linux keeps to it, so that the files
// beside it are found from any working folder. The current folder serves when the link cannot be
// read.
std::filesystem::path OwnFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

// Accepts a path that does not exist yet or an empty folder, so results never mix with files
// already there. It creates nothing itself.
bool UsableOut(const std::filesystem::path& out, std::string& outProblem) {
  std::error_code ec;
  if (!std::filesystem::exists(out, ec)) return true;
  if (!std::filesystem::is_directory(out, ec)) {
    outProblem = "--out '" + out.string() + "' is not a folder";
    return false;
  }
  if (!std::filesystem::is_empty(out, ec)) {
    outProblem = "--out '" + out.string() + "' is not empty: give a new or empty folder";
    return false;
  }
  return true;
}

// Reads the arguments from left to right, then checks the sweep, the output folder and the game
// program before RunSweep starts, so that a bad command line ends with status 2 before a run is
// played. An option given twice keeps its last value.
int Run(const std::vector<std::string>& args) {
  lab::SweepRunOptions options;
  std::optional<std::filesystem::path> sweepFile;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves the loop's own index past it, so that it is
    // not read again as a sweep file. A following argument that starts with "--" counts as a
    // missing value: "--out --jobs 4" is refused.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--out") {
      if (!value(v)) return Fail("--out needs a folder");
      options.out = v;
    } else if (a == "--jobs") {
      // The order of these tests matters: std::stoi throws on text without digits or a number too
      // large, and it is reached only with one to four digits. "0" passes those tests and is
      // refused by the last one.
      if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 4 || std::stoi(v) < 1)
        return Fail("--jobs needs a whole number from 1 to 9999");
      options.jobs = std::stoi(v);
    } else if (a == "--shard") {
      if (!value(v)) return Fail("--shard needs I/N");
      if (std::string problem = lab::ParseShard(v, options.shard); !problem.empty()) return Fail("--shard '" + v + "': " + problem);
    } else if (a == "--keep-runs") {
      options.keepRuns = true;
    } else if (a == "--ropefall") {
      if (!value(v)) return Fail("--ropefall needs the program's path");
      options.ropefall = v;
    } else if (!a.starts_with("--") && !sweepFile) {
      // Only the first bare argument is the sweep; a second one falls through to the unknown
      // argument message.
      sweepFile = a;
    } else {
      return Fail("unknown argument '" + a + "' (see --help)");
    }
  }
  if (!sweepFile) return Fail("run needs a sweep file (see --help)");
  if (options.out.empty()) return Fail("run needs --out DIR");
  if (std::string problem = lab::ReadSweep(*sweepFile, options.sweep); !problem.empty())
    return Fail("sweep '" + sweepFile->string() + "' " + problem);
  if (std::string problem; !UsableOut(options.out, problem)) return Fail(problem);
  const std::filesystem::path own = OwnFolder();
  // By default the game sits in a folder next to the lab's own: a lab in /x/lab looks for
  // /x/program/ropefall.
  if (options.ropefall.empty()) options.ropefall = own.parent_path() / "program" / "ropefall";
  if (::access(options.ropefall.c_str(), X_OK) != 0)
    return Fail("cannot run the game program " + options.ropefall.string() + " (--ropefall PATH names it)");
  options.files.folder = own / "report";
  // A count below 1 becomes one job per core; hardware_concurrency may return 0 when it cannot
  // tell, hence the floor of 1.
  if (options.jobs < 1) options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return lab::RunSweep(options);
}

// Bare arguments are the folders to join, handed on in the order given; --out may stand before,
// between or after them. The output folder is checked before the join begins.
int Merge(const std::vector<std::string>& args) {
  std::vector<std::filesystem::path> folders;
  std::filesystem::path out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      if (i + 1 >= args.size()) return Fail("--out needs a folder");
      out = args[++i];
    } else if (args[i].starts_with("--")) {
      return Fail("unknown argument '" + args[i] + "' (see --help)");
    } else {
      folders.push_back(args[i]);
    }
  }
  if (folders.empty()) return Fail("merge needs the results folders to join");
  if (out.empty()) return Fail("merge needs --out DIR");
  if (std::string problem; !UsableOut(out, problem)) return Fail(problem);
  lab::ReportFiles files{OwnFolder() / "report"};
  if (std::string problem = lab::MergeResults(folders, out, files); !problem.empty()) return Fail(problem);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    // Asking for help is a success, while a call without arguments prints the same text but ends
    // with status 2. Help is recognised only as the first argument.
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "run") return Run(rest);
  if (args[0] == "merge") return Merge(rest);
  return Fail("unknown command '" + args[0] + "' (run or merge; see --help)");
}
