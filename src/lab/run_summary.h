#pragma once
// What one run of a sweep comes to, read from the game's own event stream and report: its row of
// runs.csv (configuration, seed, status, end figures and milestones, in play seconds) and its rows
// of series.csv (the state every few play seconds).
//
// Milestones: the first tear, sale and purchase; the purchase of each ball kind and each income
// level; the best depth at 5, 15, 30 and 60 minutes; the longest stretch with nothing new (a
// purchase, a depth record, a rope shade not seen before) in the first 10, 30 and 60 minutes; how
// many of the first hour's six ten-minute spans brought a new best depth; the purchases of the
// first five minutes; the first session's end, purchases and records; the cash the sales paid per
// minute of play and the median depth of the plays they ended; the tears while the stream stood
// stopped at its ceiling; the share of play time under ads. A milestone the run never reached is
// left empty, and so is one beyond the run's length.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/csv.h"
#include "lab/process_pool.h"
#include "lab/sweep.h"

namespace lab {

struct RunSummary {
  Row run;
  std::vector<Row> series;
};

// The milestones of runs.csv, in their order; kinds 1 to 19 and income levels 2 to highestIncomeLevel.
std::vector<std::string> MilestoneNames(int highestIncomeLevel);
// The end figures of runs.csv after the status, in their order.
std::vector<std::string> EndFigureNames();
std::vector<std::string> SeriesColumns();
inline constexpr int kLastBallKind = 19;

// The summary of a run from its event lines and report; a run that did not end as asked gets
// its status and no figures.
RunSummary SummariseRun(const Sweep& sweep, const Run& run, const std::string& eventLines,
                        const nlohmann::json& report, const std::string& status);

// The identifying cells of a run: run, configuration, profile, seconds, seed and the swept values.
Row RunIdentity(const Sweep& sweep, const Run& run);

}  // namespace lab
