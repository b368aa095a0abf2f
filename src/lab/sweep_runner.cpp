/*
 * Plays a shard of a sweep by starting the game program once per run, and joins the results of
 * several shards into one. RunSweep first has CheckTunings try every tuning, replay and profile
 * name, so that a mistake is found before any run starts. It then builds one job per run, passes
 * them to RunChildren, and condenses each run's files into a summary as the run ends. Jobs, runs
 * and summaries share one index, so the results come out in run order whatever order the runs end
 * in. MergeResults rebuilds the run list from the sweep stored with the results and requires each
 * run exactly once.
 */
#include "lab/sweep_runner.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "files/regular_file.h"
#include "files/whole_file.h"
#include "lab/process_pool.h"
#include "lab/progress.h"
#include "lab/run_summary.h"

namespace lab {
namespace {

namespace fs = std::filesystem;

// Larger than any replay the game writes (it bounds its own far lower).
constexpr std::size_t kMostReplayBytes = 64u << 20;

// Zero-padded so that names sort in number order: 42 becomes 000042. Six digits are enough for the
// million runs a sweep may have, and the buffer holds any 32-bit int.
std::string RunName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d", index);
  return name;
}

// Gets the program's closing message out of its output. A file that cannot be read gives an empty
// string, which the callers take as "nothing said" and then use the outcome's own text.
std::string LastLine(const fs::path& file) {
  const files::RegularFileText text = files::ReadRegularFile(file, 64 << 20);
  std::string all = text.text.value_or("");
  while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
  // Trailing line ends are gone by now, so the last newline left stands just before the last line
  // with text. Without one, the whole text is that line.
  const auto at = all.rfind('\n');
  std::string line = all.substr(at == std::string::npos ? 0 : at + 1);
  if (line.size() > 300) line = line.substr(0, 300) + "...";
  return line;
}

// The profile names the program knows: the header of its profile table (--print-tuning).
std::vector<std::string> KnownProfiles(const std::string& tables) {
  std::istringstream in(tables);
  bool next = false;
  for (std::string line; std::getline(in, line);) {
    // The flag is set at the foot of the loop, so it holds for the line after the one that starts
    // with "Player profiles". If that header reads "name type player casual range", the result is
    // player and casual. Without such a line the list is empty, and CheckTunings then refuses any
    // profile given by name.
    if (next) {
      std::istringstream words(line);
      std::vector<std::string> names;
      for (std::string word; words >> word;)
        if (word != "name" && word != "type") {
          if (word == "range") break;
          names.push_back(word);
        }
      return names;
    }
    next = line.rfind("Player profiles", 0) == 0;
  }
  return {};
}

// The arguments that start a run from the sweep's replay, if it has one.
std::vector<std::string> StartArguments(const Sweep& sweep) {
  // An empty list lets callers append the result without asking whether the sweep has a replay.
  if (sweep.replay.empty()) return {};
  return {"--replay", sweep.Resolved(sweep.replay).string(), "--until", NumberText(sweep.until)};
}

// The --bot argument of a configuration's profile: a replay profile's file as the lab finds it.
std::string BotArgument(const Sweep& sweep, const Configuration& c) {
  // "replay:bob.replay" becomes "replay:" and the absolute path of bob.replay, so the game finds
  // the file whatever directory it runs in. A plain name passes through unchanged.
  if (!c.profile.starts_with(kReplayProfilePrefix)) return c.profile;
  return kReplayProfilePrefix + sweep.Resolved(c.profile.substr(std::string_view(kReplayProfilePrefix).size())).string();
}

// Every replay the sweep names is a regular file the lab can read: empty, else what is wrong.
std::string CheckReplayFiles(const Sweep& sweep) {
  std::vector<std::string> named = sweep.ProfileReplays();
  // The sweep's own replay goes first, so a problem with it is reported before one with a
  // profile's replay.
  if (!sweep.replay.empty()) named.insert(named.begin(), sweep.replay);
  for (const std::string& file : named) {
    const fs::path path = sweep.Resolved(file);
    if (const files::RegularFileText read = files::ReadRegularFile(path, kMostReplayBytes); !read.text)
      return "replay '" + path.string() + "' " + read.problem;
  }
  return {};
}

// Writes each configuration's tuning file and has the program check it (beside the sweep's
// replay, whose scene a tuning must leave as it was), the replays and the profile names: empty,
// else the one line that says what is wrong.
std::string CheckTunings(const SweepRunOptions& o, const fs::path& tuningFolder, std::vector<fs::path>& outFiles) {
  const Sweep& sweep = o.sweep;
  if (std::string problem = CheckReplayFiles(sweep); !problem.empty()) return problem;
  std::vector<ChildJob> checks;
  std::vector<std::string> checked;  // what each check is of, as a problem with it begins
  const std::vector<std::string> start = StartArguments(sweep);
  // Puts the program in front and --print-tuning behind, and gives the check 60 wall seconds. It
  // adds to checks and checked together; the two must stay in step, as a failure at index i is
  // reported with checked[i].
  const auto addCheck = [&](std::vector<std::string> arguments, const fs::path& output, std::string what) {
    arguments.insert(arguments.begin(), o.ropefall.string());
    arguments.push_back("--print-tuning");
    checks.push_back({std::move(arguments), output, 60.0});
    checked.push_back(std::move(what));
  };
  // One entry per configuration, found by its index. An entry left empty means the configuration
  // has no tuning values, and RunJob then passes no --tuning.
  outFiles.assign(sweep.configurations.size(), {});
  for (const Configuration& c : sweep.configurations) {
    if (c.tuning.empty()) continue;
    const fs::path file = tuningFolder / ("configuration-" + RunName(c.index) + ".json");
    if (std::string problem = files::WriteWholeFile(file, c.tuning.dump(2) + "\n"); !problem.empty())
      return file.string() + " " + problem;
    outFiles[static_cast<std::size_t>(c.index)] = file;
    std::vector<std::string> arguments{"--tuning", file.string()};
    arguments.insert(arguments.end(), start.begin(), start.end());
    addCheck(std::move(arguments), tuningFolder / (".check-" + RunName(c.index) + ".txt"),
             "configuration " + std::to_string(c.index) + " (" + c.Label() + "): ");
  }
  const std::vector<std::string> replays = sweep.ProfileReplays();
  // A recorded player's file is checked by itself, without a tuning. A problem with it is thus put
  // down to the profile and not to a configuration.
  for (std::size_t i = 0; i < replays.size(); ++i)
    addCheck({"--replay", sweep.Resolved(replays[i]).string()},
             tuningFolder / (".replay-" + RunName(static_cast<int>(i)) + ".txt"),
             "profile '" + std::string(kReplayProfilePrefix) + replays[i] + "': ");
  // The tables, from the sweep's replay when it has one: the runs' start is checked with them.
  const fs::path tablesFile = tuningFolder / ".tables.txt";
  // This check runs even when there is no tuning and no replay, because its output is the source
  // of the known profile names. Its label is empty, as a failure here belongs to no single
  // configuration.
  addCheck(start, tablesFile, "");
  // Outcomes are stored by index and looked at after all checks have ended, so with several
  // failures the first in list order is reported, whichever ended first.
  std::vector<ChildOutcome> outcomes(checks.size());
  if (!RunChildren(checks, o.jobs, [&](std::size_t i, const ChildOutcome& outcome) { outcomes[i] = outcome; }, nullptr))
    return "stopped";
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (outcomes[i].Succeeded()) continue;
    // The program's own last line is the better explanation; the outcome's text stands in when it
    // printed nothing.
    const std::string said = LastLine(checks[i].outputFile);
    return checked[i] + (said.empty() ? "the game program's check " + outcomes[i].Text() : said);
  }
  const files::RegularFileText tables = files::ReadRegularFile(tablesFile, 4 << 20);
  const std::vector<std::string> known = KnownProfiles(tables.text.value_or(""));
  // This has to wait for the checks, as the names come from the tables they print. Recorded
  // players are skipped: their files have been checked above and are not in the table.
  for (const Configuration& c : sweep.configurations)
    if (!c.profile.starts_with(kReplayProfilePrefix) && std::find(known.begin(), known.end(), c.profile) == known.end()) {
      std::string list;
      for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
      return "unknown profile '" + c.profile + "' (the game knows " + list + ")";
    }
  std::error_code ignored;
  // The check outputs go only on success, and the tuning files stay for the runs to read. For a
  // sweep without tuning that leaves the folder empty, so it goes too.
  for (const ChildJob& check : checks) fs::remove(check.outputFile, ignored);
  if (fs::is_empty(tuningFolder, ignored)) fs::remove(tuningFolder, ignored);
  return {};
}

// Builds the command line of one run. The data, events, report and output paths all lie in the
// run's own folder, so runs going on at the same time do not write over each other's files.
ChildJob RunJob(const SweepRunOptions& o, const Run& run, const fs::path& folder, const fs::path& tuning) {
  const Configuration& c = o.sweep.configurations[static_cast<std::size_t>(run.configuration)];
  std::vector<std::string> arguments{o.ropefall.string(), "--headless",
                                     "--bot", BotArgument(o.sweep, c),
                                     "--seconds", NumberText(c.seconds),
                                     "--seed", NumberText(static_cast<long long>(run.seed)),
                                     "--data-dir", (folder / "data").string(),
                                     "--events", (folder / "events.jsonl").string(),
                                     "--report", (folder / "report.json").string()};
  if (!tuning.empty()) arguments.insert(arguments.end(), {"--tuning", tuning.string()});
  const std::vector<std::string> start = StartArguments(o.sweep);
  arguments.insert(arguments.end(), start.begin(), start.end());
  if (c.displayRate > 0.0) arguments.insert(arguments.end(), {"--display-rate", NumberText(c.displayRate)});
  return {arguments, folder / "output.txt", o.sweep.TimeLimitFor(c)};
}

// Must be called before the run's folder is removed, since it reads the output, events and report
// from it. A missing events file or report does not stop it: the run still gets a summary, with
// its status telling what happened.
RunSummary Summarise(const Sweep& sweep, const Run& run, const fs::path& folder, const ChildOutcome& outcome) {
  std::string status = outcome.Text();
  // The last line of output is added only when the program itself exited with a failure; for other
  // ends the outcome's text stands alone.
  if (!outcome.Succeeded() && outcome.kind == ChildOutcome::Kind::Exited)
    if (const std::string said = LastLine(folder / "output.txt"); !said.empty()) status += ": " + said;
  const files::RegularFileText events = files::ReadRegularFile(folder / "events.jsonl", std::size_t{1} << 31);
  const files::RegularFileText report = files::ReadRegularFile(folder / "report.json", 64 << 20);
  // Parsing with exceptions off turns a broken report, such as one cut short, into a discarded
  // value and not a throw that would end the whole sweep. A missing report gives null.
  const nlohmann::json reportJson =
      report.text ? nlohmann::json::parse(*report.text, nullptr, false) : nlohmann::json();
  // A run that exits well but leaves no readable events is a failure as well, so its folder is
  // kept and it counts in the exit code.
  if (outcome.Succeeded() && !events.text) status = "no events";
  return SummariseRun(sweep, run, events.text.value_or(""), reportJson, status);
}

}  // namespace

// Returns 0 when every run is ok, 1 when some failed, 2 when a check or the writing of the results
// failed, and 130 when the sweep was stopped. With 1 the results are still written, failed runs
// included.
int RunSweep(const SweepRunOptions& o) {
  const Sweep& sweep = o.sweep;
  std::vector<fs::path> tuningFiles;
  const fs::path work = o.out / "runs";
  if (std::string problem = CheckTunings(o, o.out / "tuning", tuningFiles); !problem.empty()) {
    // The folder was new or empty: what the check left in it goes.
    std::error_code ignored;
    fs::remove_all(o.out / "tuning", ignored);
    std::fprintf(stderr, "ropefall-lab: %s\n", problem.c_str());
    return 2;
  }
  // Runs keep their number from the whole sweep, so folder names and result rows of different
  // shards do not clash and MergeResults can put them together. Shard 2/4 of ten runs takes runs
  // 1, 5 and 9.
  std::vector<Run> runs;
  for (const Run& run : sweep.runs)
    if (o.shard.Holds(run.index)) runs.push_back(run);
  std::vector<ChildJob> jobs;
  for (const Run& run : runs)
    jobs.push_back(RunJob(o, run, work / RunName(run.index), tuningFiles[static_cast<std::size_t>(run.configuration)]));
  // Filled by the callback as runs end, in any order, and read only once RunChildren has reported
  // that it finished.
  std::vector<std::optional<RunSummary>> summaries(runs.size());
  Progress progress(runs.size());
  const auto counted = [](std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::fprintf(stderr, "ropefall-lab: %s (%s x %s%s), %d at a time\n", counted(runs.size(), "run").c_str(),
               counted(sweep.configurations.size(), "configuration").c_str(), counted(sweep.seeds.size(), "seed").c_str(),
               o.shard.count > 1 ? (", shard " + o.shard.Text()).c_str() : "", o.jobs);
  int failed = 0;
  double runWallSeconds = 0.0;
  double runGameSeconds = 0.0;
  const bool finished = RunChildren(
      jobs, o.jobs,
      [&](std::size_t i, const ChildOutcome& outcome) {
        const fs::path folder = work / RunName(runs[i].index);
        summaries[i] = Summarise(sweep, runs[i], folder, outcome);
        // Only successful processes count towards the speed, as one that crashed or ran into its
        // time limit did not play its full length. 600 game seconds in 3 wall seconds make 200x
        // real time.
        if (outcome.Succeeded()) {
          runWallSeconds += outcome.wallSeconds;
          runGameSeconds += sweep.configurations[static_cast<std::size_t>(runs[i].configuration)].seconds;
        }
        // Read from the summary and not from the outcome, as Summarise can turn a clean exit into
        // a failure.
        const std::string& status = summaries[i]->run.at("status");
        const bool ok = status == "ok";
        if (!ok) {
          ++failed;
          const Configuration& c = sweep.configurations[static_cast<std::size_t>(runs[i].configuration)];
          progress.Say("run " + std::to_string(runs[i].index) + " (" + c.Label() + ", seed " +
                       std::to_string(runs[i].seed) + ") failed: " + status + "; its files are in " + folder.string());
        } else if (!o.keepRuns) {
          // Only an ok run loses its folder, and only after its summary is taken. A failed run
          // keeps its files, which the message above points to.
          std::error_code ignored;
          fs::remove_all(folder, ignored);
        }
        progress.Done(!ok);
      },
      [&] { progress.Draw(); });
  progress.Finish();
  // A stopped sweep leaves some summaries unset, so it must return before the loop below reads
  // them.
  if (!finished) {
    std::fprintf(stderr, "ropefall-lab: stopped; no results written\n");
    return 130;
  }
  std::error_code ignored;
  // The folder is empty when each run was ok and its files were not kept; otherwise it stays with
  // what is in it.
  if (fs::is_empty(work, ignored)) fs::remove(work, ignored);
  Results results;
  for (std::optional<RunSummary>& summary : summaries) {
    results.runs.push_back(std::move(summary->run));
    for (Row& row : summary->series) results.series.push_back(std::move(row));
  }
  if (std::string problem = WriteResults(sweep, o.shard, results, o.out, o.files); !problem.empty()) {
    std::fprintf(stderr, "ropefall-lab: %s\n", problem.c_str());
    return 2;
  }
  // The speed of the runs (wall time, this machine, as busy as it was): what a bigger sweep costs.
  const double elapsed = progress.ElapsedSeconds();
  const std::size_t good = runs.size() - static_cast<std::size_t>(failed);
  std::fprintf(stderr, "ropefall-lab: %zu runs, %d failed, in %s on %d jobs; a run took %.2f s (%.0fx real time); results in %s\n",
               runs.size(), failed, Duration(elapsed).c_str(), o.jobs, good ? runWallSeconds / static_cast<double>(good) : 0.0,
               runWallSeconds > 0.0 ? runGameSeconds / runWallSeconds : 0.0, o.out.c_str());
  return failed > 0 ? 1 : 0;
}

// The folders may come in any order. The shard numbers they hold are not compared: overlaps and
// gaps are found from the run numbers themselves.
std::string MergeResults(const std::vector<fs::path>& folders, const fs::path& out, const ReportFiles& files) {
  std::optional<nlohmann::ordered_json> source;
  std::map<long long, Row> runs;
  std::map<long long, std::vector<Row>> series;
  for (const fs::path& folder : folders) {
    nlohmann::ordered_json sweepSource;
    Shard shard;
    Results results;
    if (std::string problem = ReadResults(folder, sweepSource, shard, results); !problem.empty())
      return folder.string() + ": " + problem;
    // Run numbers mean something only within one sweep, so folders of different sweeps must not be
    // mixed, even where their numbers would not clash.
    if (source && *source != sweepSource) return folder.string() + " holds the results of another sweep";
    source = sweepSource;
    for (Row& row : results.runs) {
      // Taken before the row is moved into the map, as the message below still needs it. A second
      // row with the same number is not inserted, and that is how a folder given twice is caught.
      const long long index = std::stoll(row.at("run"));
      if (!runs.emplace(index, std::move(row)).second)
        return "run " + std::to_string(index) + " is in two of the folders (" + folder.string() + ")";
    }
    for (Row& row : results.series) series[std::stoll(row.at("run"))].push_back(std::move(row));
  }
  Sweep sweep;
  if (std::string problem = ParseSweep(*source, sweep); !problem.empty()) return "the shards' sweep " + problem;
  Results merged;
  // Walking the sweep's own list puts the rows back in run order and finds any gap. Of shards 1/3
  // and 3/3 alone, run 1 is the first reported as missing.
  for (const Run& run : sweep.runs) {
    auto it = runs.find(run.index);
    if (it == runs.end()) return "run " + std::to_string(run.index) + " is in none of the folders";
    merged.runs.push_back(std::move(it->second));
    // A run without samples, such as one that failed early, gets an empty list here and adds no
    // rows.
    for (Row& row : series[run.index]) merged.series.push_back(std::move(row));
  }
  // Every run of the sweep has been found by now, so a different count can only mean extra ones.
  // Moving the rows out left their map entries in place, so the size still counts them.
  if (runs.size() != sweep.runs.size()) return "the folders hold runs the sweep does not have";
  // The default shard, 1/1, marks the merged results as those of the whole sweep.
  return WriteResults(sweep, Shard{}, merged, out, files);
}

}  // namespace lab
