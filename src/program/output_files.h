#pragma once
// The files a run of the program writes, and the one rule they all keep. The save, the run report,
// screenshots and every file a later flag adds (event streams, replays) are regular files written
// whole or not at all (files/whole_file.h; the log and the SDKs' event files grow by whole lines,
// engine/line_file.h). A file a flag names is checked before the run: it must be writable, and it
// may be none of the game's own files in the data folder (--report onto the save or the log) and
// no other output of the same run. Every failure is one line on standard error, "ropefall: ...",
// and the program exits with a status other than 0.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace program {

struct Options;

// Status 2: the command line asks for something the program cannot do (a wrong flag, a file it
// cannot write). Status 1: the run took place, but lost what it should have kept (the save).
inline constexpr int kUsageStatus = 2;
inline constexpr int kLostSaveStatus = 1;

// The log, in the data folder.
inline constexpr const char* kLogFileName = "ropefall.log";

// Why the outputs the flags name cannot be used, as the one line to print; empty when they can.
std::string CheckOutputFlags(const Options& options, const std::filesystem::path& dataDir);

// Prints the one line for a file a flag named that could not be written at the end of the run.
void ReportUnwrittenOutput(const std::string& flag, const std::filesystem::path& path, const std::string& problem);

// Finishes what writes the file a flag named (its Finish() answers the problem, empty once the
// file is written); false, with the one line said, when the file could not be written.
template <class Writer>
bool FinishOutput(std::optional<Writer>& writer, const std::string& flag,
                  const std::filesystem::path& path) {
  if (!writer) return true;
  const std::string problem = writer->Finish();
  if (problem.empty()) return true;
  ReportUnwrittenOutput(flag, path, problem);
  return false;
}

// Writes the save one last time; when it cannot be written (a full disk for the whole run, a
// read-only folder), says so in one line: the run's progress is lost. False then.
bool KeepTheSave(engine::PreferenceStore& prefs);

}  // namespace program
