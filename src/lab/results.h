#pragma once
// The results of a sweep, or of one shard of it, in one folder:
//   runs.csv        one row per run: configuration, seed, status, end figures, milestones
//   series.csv      the state of every run every few play seconds
//   milestones.csv  per configuration and milestone: runs, share reached, median, p10, p90
//   curves.csv      per configuration and moment: the runs' medians (depth, cash, purchases,
//                   tears per minute, seconds since something new)
//   report.html     charts of the curves and the milestone tables, one self-contained page
//   charts/*.png    the same curves as pictures (for a README)
//   sweep.json      the sweep and the shard these results are of (what merge checks)
// Everything but the pictures is a function of the runs' rows, so the same sweep gives the same
// files byte for byte on any machine, with any number of jobs and split into any shards.
#include <filesystem>
#include <string>
#include <vector>

#include "lab/csv.h"
#include "lab/sweep.h"

namespace lab {

struct Results {
  std::vector<Row> runs;    // in run order
  std::vector<Row> series;  // in run order, then time
};

// Where the report's libraries, template and chart script are (beside the lab's program).
struct ReportFiles {
  std::filesystem::path folder;
};

std::string WriteResults(const Sweep& sweep, const Shard& shard, const Results& results,
                         const std::filesystem::path& out, const ReportFiles& files);

// A results folder read back: its sweep (as the file was), its shard and rows.
std::string ReadResults(const std::filesystem::path& folder, nlohmann::ordered_json& outSweep, Shard& outShard,
                        Results& outResults);

}  // namespace lab
