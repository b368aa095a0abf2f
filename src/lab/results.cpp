/*
 * Turns the rows of the runs into the files of a results folder and reads such a folder back.
 * Writing first reduces the runs that ended "ok" to two tables, milestones per configuration and
 * curves per configuration and moment, then writes the CSV files and sweep.json, then the page,
 * then the charts. Reading takes only sweep.json, runs.csv and series.csv, since the other tables
 * can be computed again from those rows. Problems travel as text, with an empty string for
 * success, and the first one ends the work.
 */
#include "lab/results.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "files/regular_file.h"
#include "files/whole_file.h"
#include "lab/charts.h"
#include "lab/report_html.h"
#include "lab/run_summary.h"
#include "lab/stats.h"

namespace lab {
namespace {

// 2 GiB. The shift is done in std::size_t because 1 << 31 does not fit a 32-bit int.
constexpr std::size_t kMaxTableBytes = std::size_t{1} << 31;
constexpr double kTearWindowSeconds = 60.0;

// Tells the milestones that hold the moment of an event from those that hold a count or a share. A
// run without such a moment never got there, which MilestoneRows must count against the
// percentiles.
bool IsTimeToEvent(const std::string& milestone) {
  return milestone.rfind("first", 0) == 0 || milestone.rfind("kind", 0) == 0 || milestone.rfind("income", 0) == 0;
}

// Nothing comes back both for a cell the row lacks and for text that is not a number.
std::optional<double> Number(const Row& row, const std::string& column) {
  const auto it = row.find(column);
  if (it == row.end()) return std::nullopt;
  return NumberOf(it->second);
}

// Finds how many income columns the tables need by reading the columns' names: "income12" gives
// 12, while "incomeLevel" fails the digit test. At most four digits are taken, so std::stoi cannot
// overflow. With no such column the answer is 1, and MilestoneNames then adds no income column.
int HighestIncomeLevel(const std::vector<Row>& runs) {
  int highest = 1;
  for (const Row& row : runs)
    for (const auto& [column, value] : row)
      if (column.rfind("income", 0) == 0 && column.size() > 6 && column.size() <= 10 &&
          column.find_first_not_of("0123456789", 6) == std::string::npos)
        highest = std::max(highest, std::stoi(column.substr(6)));
  return highest;
}

std::vector<std::string> IdentityColumns(const Sweep& sweep) {
  std::vector<std::string> columns{"run", "configuration", "profile", "seconds", "seed"};
  if (sweep.namesDisplayRates) columns.push_back("displayRate");
  columns.insert(columns.end(), sweep.sweptNames.begin(), sweep.sweptNames.end());
  return columns;
}

// The income columns depend on the rows, so two shards of one sweep can have different headers in
// runs.csv.
std::vector<std::string> RunColumns(const Sweep& sweep, const std::vector<Row>& runs) {
  std::vector<std::string> columns = IdentityColumns(sweep);
  columns.push_back("status");
  for (const std::string& name : EndFigureNames()) columns.push_back(name);
  for (const std::string& name : MilestoneNames(HighestIncomeLevel(runs))) columns.push_back(name);
  return columns;
}

// The configuration's own cells: its number, profile, length and swept values.
Row ConfigurationCells(const Sweep& sweep, const Configuration& c) {
  // Swept values are written as JSON text, as RunIdentity does, so a swept string keeps its quotes
  // and the cells agree between the tables.
  Row row{{"configuration", NumberText(static_cast<long long>(c.index))},
          {"profile", c.profile},
          {"seconds", NumberText(c.seconds)},
          {"label", c.Label()}};
  if (sweep.namesDisplayRates) row["displayRate"] = NumberText(c.displayRate);
  for (const auto& [name, value] : c.swept.items()) row[name] = value.dump();
  return row;
}

// The pointers lead into the caller's vector, which must stay alive and unchanged while they are
// used. Configurations are compared as text, so both sides have to come from the same number
// format.
std::vector<const Row*> GoodRunsOf(const std::vector<Row>& runs, int configuration) {
  std::vector<const Row*> good;
  const std::string index = NumberText(static_cast<long long>(configuration));
  for (const Row& row : runs)
    if (row.at("configuration") == index && row.count("status") && row.at("status") == "ok") good.push_back(&row);
  return good;
}

// One row per configuration and milestone, even where no run reached it. "runs" counts the runs
// that ended "ok", "reached" those with a value.
std::vector<Row> MilestoneRows(const Sweep& sweep, const std::vector<Row>& runs) {
  std::vector<Row> rows;
  const std::vector<std::string> milestones = MilestoneNames(HighestIncomeLevel(runs));
  for (const Configuration& c : sweep.configurations) {
    const std::vector<const Row*> good = GoodRunsOf(runs, c.index);
    for (const std::string& milestone : milestones) {
      std::vector<double> values;
      long long reached = 0;
      for (const Row* run : good) {
        const std::optional<double> value = Number(*run, milestone);
        if (value) ++reached;
        if (value) {
          values.push_back(*value);
        } else if (IsTimeToEvent(milestone)) {
          // Infinity keeps a run that never got there in the ranking, as later than every other.
          // With firstSale at 10, 20 and 30 s and two runs without a sale, the median is 30 and
          // p10 is 14, but p90 falls among the infinities and its cell is left out. Dropping the
          // two runs would give a median of 20. Other milestones without a value are simply not
          // counted.
          values.push_back(std::numeric_limits<double>::infinity());
        }
      }
      Row row = ConfigurationCells(sweep, c);
      row["milestone"] = milestone;
      row["runs"] = NumberText(static_cast<long long>(good.size()));
      row["reached"] = NumberText(reached);
      for (const auto& [column, fraction] : {std::pair{"median", 0.5}, std::pair{"p10", 0.1}, std::pair{"p90", 0.9}})
        if (const std::optional<double> p = Percentile(values, fraction)) row[column] = NumberText(*p);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Lines up the samples of a configuration's runs by their place in the series, not by their time,
// so all runs must be sampled at the same interval from the same start.
std::vector<Row> CurveRows(const Sweep& sweep, const std::vector<Row>& runs, const std::vector<Row>& series) {
  // Each run's samples in time order, by run number.
  std::map<std::string, std::vector<const Row*>> byRun;
  for (const Row& row : series) byRun[row.at("run")].push_back(&row);
  // The window in samples: 12 with a sample every 5 s. An interval longer than the window would
  // give 0, so at least one step back is kept.
  const long long window = std::max(1LL, static_cast<long long>(std::floor(kTearWindowSeconds / sweep.seriesEverySeconds)));
  std::vector<Row> rows;
  for (const Configuration& c : sweep.configurations) {
    std::vector<const std::vector<const Row*>*> samples;
    for (const Row* run : GoodRunsOf(runs, c.index))
      if (auto it = byRun.find(run->at("run")); it != byRun.end()) samples.push_back(&it->second);
    if (samples.empty()) continue;
    // The shortest series sets the number of moments, so that each moment has a sample from each
    // run and no index passes an end.
    std::size_t moments = samples.front()->size();
    for (const auto* s : samples) moments = std::min(moments, s->size());
    for (std::size_t k = 0; k < moments; ++k) {
      Row row{{"configuration", NumberText(static_cast<long long>(c.index))}, {"label", c.Label()},
              {"t", samples.front()->at(k)->at("t")}};
      for (const char* column : {"depth", "bestDepth", "cash", "purchases", "sinceNew"}) {
        std::vector<double> values;
        for (const auto* s : samples) values.push_back(Number(*s->at(k), column).value_or(0.0));
        row[column] = NumberText(Percentile(values, 0.5).value_or(0.0));
      }
      std::vector<double> rates;
      // Before a full window has gone by, the rate is taken from the first sample on. With samples
      // every 5 s, k = 3 looks back 15 s, and 4 tears there make 16 per minute. At k = 0 the span
      // is 0 and the rate is set to 0 instead of dividing by it.
      const std::size_t back = k >= static_cast<std::size_t>(window) ? k - static_cast<std::size_t>(window) : 0;
      for (const auto* s : samples) {
        const double span = Number(*s->at(k), "t").value_or(0.0) - Number(*s->at(back), "t").value_or(0.0);
        const double tears = Number(*s->at(k), "tears").value_or(0.0) - Number(*s->at(back), "tears").value_or(0.0);
        rates.push_back(span > 0.0 ? tears * 60.0 / span : 0.0);
      }
      // The median of the runs' own rates, not a rate made from median tear counts.
      row["tearsPerMinute"] = NumberText(Percentile(rates, 0.5).value_or(0.0));
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::vector<std::string> ConfigurationColumns(const Sweep& sweep) {
  std::vector<std::string> columns{"configuration", "label", "profile", "seconds"};
  if (sweep.namesDisplayRates) columns.push_back("displayRate");
  columns.insert(columns.end(), sweep.sweptNames.begin(), sweep.sweptNames.end());
  return columns;
}

// Returns the problem, or an empty string once outText is filled; on a problem outText keeps what
// it had.
std::string ReadText(const std::filesystem::path& path, std::string& outText) {
  const files::RegularFileText file = files::ReadRegularFile(path, kMaxTableBytes);
  if (!file.text) return path.filename().string() + " " + file.problem;
  outText = *file.text;
  return {};
}

}  // namespace

std::string WriteResults(const Sweep& sweep, const Shard& shard, const Results& results,
                         const std::filesystem::path& out, const ReportFiles& files) {
  // A folder that already exists is no error here.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return "cannot make the folder " + out.string() + ": " + ec.message();
  std::vector<std::string> milestoneColumns = ConfigurationColumns(sweep);
  milestoneColumns.insert(milestoneColumns.end(), {"milestone", "runs", "reached", "median", "p10", "p90"});
  std::vector<std::string> curveColumns{"configuration", "label", "t", "depth", "bestDepth", "cash", "purchases",
                                        "tearsPerMinute", "sinceNew"};
  const std::vector<Row> milestones = MilestoneRows(sweep, results.runs);
  const std::vector<Row> curves = CurveRows(sweep, results.runs, results.series);
  nlohmann::ordered_json held = nlohmann::ordered_json::array();
  // Failed runs are listed too: this is every run that has a row, whatever its status.
  for (const Row& row : results.runs) held.push_back(std::stoll(row.at("run")));
  const nlohmann::ordered_json sweepFile{{"sweep", sweep.source}, {"shard", shard.Text()}, {"runs", held}};
  // All the texts are made before the first file is written. A write that fails later leaves the
  // earlier files in place.
  const std::pair<const char*, std::string> tables[] = {
      {"runs.csv", CsvText(RunColumns(sweep, results.runs), results.runs)},
      {"series.csv", CsvText(SeriesColumns(), results.series)},
      {"milestones.csv", CsvText(milestoneColumns, milestones)},
      {"curves.csv", CsvText(curveColumns, curves)},
      {"sweep.json", sweepFile.dump(2) + "\n"},
  };
  for (const auto& [name, text] : tables)
    if (std::string problem = files::WriteWholeFile(out / name, text); !problem.empty())
      return name + std::string(" ") + problem;
  if (std::string problem = WriteReportHtml(sweep, curves, milestones, out / "report.html", files.folder); !problem.empty())
    return "report.html: " + problem;
  // The charts are given folders and no rows, so this step has to follow the tables.
  return DrawCharts(out, files.folder);
}

std::string ReadResults(const std::filesystem::path& folder, nlohmann::ordered_json& outSweep, Shard& outShard,
                        Results& outResults) {
  std::string text;
  if (std::string problem = ReadText(folder / "sweep.json", text); !problem.empty()) return problem;
  // With exceptions turned off, broken JSON comes back as a discarded value, tested next. The
  // outputs are filled as reading goes on, so after a problem the caller must not use them.
  const nlohmann::ordered_json file = nlohmann::ordered_json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object() || !file.contains("sweep") || !file.contains("shard") ||
      !file["shard"].is_string() || !ParseShard(file["shard"].get<std::string>(), outShard).empty())
    return "sweep.json is not a lab's sweep.json";
  outSweep = file["sweep"];
  std::vector<std::string> columns;
  for (const auto& [name, rows] : {std::pair{"runs.csv", &outResults.runs}, std::pair{"series.csv", &outResults.series}}) {
    if (std::string problem = ReadText(folder / name, text); !problem.empty()) return problem;
    if (std::string problem = ParseCsv(text, columns, *rows); !problem.empty()) return std::string(name) + " " + problem;
    for (const Row& row : *rows) {
      const auto run = row.find("run");
      // Nine digits at most, so that the number fits an int.
      if (run == row.end() || run->second.size() > 9 || run->second.find_first_not_of("0123456789") != std::string::npos)
        return std::string(name) + " has a row without its run number";
    }
  }
  return {};
}

}  // namespace lab
