#pragma once
// A sweep played: its tunings checked by the game program first, then every run of the shard as
// a ropefall child process (headless, its profile, seed, length, tuning file, event stream and
// report in a folder of its own), the results tabled as each ends, and the results folder
// written. Merge joins the folders of a sweep's shards into the folder one run would have made.
#include <filesystem>
#include <string>
#include <vector>

#include "lab/results.h"
#include "lab/sweep.h"

namespace lab {

struct SweepRunOptions {
  Sweep sweep;
  std::filesystem::path out;
  std::filesystem::path ropefall;
  ReportFiles files;
  Shard shard;
  int jobs = 0;
  bool keepRuns = false;
};

// The process's exit status (see main.cpp).
int RunSweep(const SweepRunOptions& options);

std::string MergeResults(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& out,
                         const ReportFiles& files);

}  // namespace lab
