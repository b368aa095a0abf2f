/*
 * Replays the events of one run to get its row of figures and its time series. SummariseRun first
 * settles whether the run ended as asked; only then are the event lines parsed and walked, once
 * for the milestones and once for the samples. Both walks feed a State of their own, which holds
 * the game's figures as of the last event applied. The events must be in time order, since nothing
 * here sorts them. Column names are spelled both where cells are filled and in the name lists, and
 * the two must agree.
 */
#include "lab/run_summary.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

namespace lab {
namespace {

// Comparisons of times allow this much, so that a run of 299.9999999999 s still counts as five
// minutes.
constexpr double kDue = 1e-9;  // play times are sums of steps: a hair short of round figures
constexpr double kMinutes[] = {5, 15, 30, 60};
constexpr double kQuietWindows[] = {10, 30, 60};
// The first hour in spans of ten minutes: how many of them bring a new best depth.
constexpr double kRecordSpanSeconds = 600.0;
// Together with the span's length this makes 3600 s, the play a run needs before its record spans
// are given.
constexpr int kRecordSpans = 6;
// What a first look at the game brings: purchases in its first minutes.
constexpr double kFirstLookSeconds = 300.0;

// The fields keep the whole JSON object of the line, time and name included. Int gives 0 for a key
// the event lacks.
struct Event {
  double t = 0.0;
  std::string name;
  nlohmann::json fields;
  long long Int(const char* key) const { return fields.value(key, 0LL); }
};

// Cuts off any fraction: 5 gives "5m". The same text ends the column names in AddMilestones and
// MilestoneNames.
std::string Minutes(double minutes) { return NumberText(static_cast<long long>(minutes)) + "m"; }

// The run's state as the events have made it by a moment of play.
struct State {
  double t = 0.0;
  long long depth = 0;  // the deepest torn rope of the current play
  long long bestDepth = 0;
  long long cash = 0;
  // Stays 0 until a ball is bought, whereas the income level starts at 1.
  long long ballKind = 0;
  long long incomeLevel = 1;
  long long purchases = 0;
  long long sales = 0;
  long long tears = 0;
  // Pairs of gradient and shade seen so far; a set, so one seen again adds nothing.
  std::set<std::pair<long long, long long>> shades;
  // Only ads already closed are summed here; one still open is known by its start in adSince.
  double adSeconds = 0.0;
  std::optional<double> adSince;
  // Starts at 0, so the time since anything new counts from the start of play until the first new
  // thing.
  double lastNew = 0.0;

  // Takes one event further; call it in time order. Event names it does not know only move the
  // clock.
  void Apply(const Event& e) {
    t = e.t;
    if (e.name == "tear") {
      ++tears;
      depth = std::max(depth, e.Int("depth"));
    } else if (e.name == "sale") {
      ++sales;
      // A sale ends the play, so the current depth starts over while bestDepth stays. Cash is
      // replaced by the amount the event states, not added up.
      depth = 0;
      cash = e.Int("cash");
    } else if (e.name == "purchase") {
      ++purchases;
      cash = e.Int("cash");
      if (e.fields.value("item", "") == "ball") ballKind = e.Int("kind");
      if (e.fields.value("item", "") == "income") incomeLevel = e.Int("level");
      lastNew = e.t;
    } else if (e.name == "record") {
      // The best depth grows by record events alone; a deeper tear without a record does not
      // change it.
      bestDepth = std::max(bestDepth, e.Int("depth"));
      lastNew = e.t;
    } else if (e.name == "shade") {
      if (shades.insert({e.Int("gradient"), e.Int("shade")}).second) lastNew = e.t;
    } else if (e.name == "adShown") {
      // A second adShown before the close keeps the first start, so the overlap is not counted
      // twice.
      if (!adSince) adSince = e.t;
    } else if (e.name == "adClosed" || e.name == "sessionEnd") {
      // The end of a session closes an open ad as well, so that its time stops there.
      if (adSince) adSeconds += e.t - *adSince;
      adSince.reset();
    }
  }
  // The ad time as of a moment inside an open ad: 20 s from closed ads and one open since 100 s
  // give 50 s at 130 s. The moment must not lie before the last applied event.
  double AdSecondsAt(double when) const { return adSeconds + (adSince ? when - *adSince : 0.0); }
};

// Follows the same rule as State for lastNew, but remembers shades in the caller's set. The set
// has to start empty and pass through the whole run, or known shades count as new again.
bool IsNew(const Event& e, std::set<std::pair<long long, long long>>& ioShades) {
  if (e.name == "purchase" || e.name == "record") return true;
  return e.name == "shade" && ioShades.insert({e.Int("gradient"), e.Int("shade")}).second;
}

std::vector<Event> ParseEvents(const std::string& lines, std::string& outProblem) {
  std::vector<Event> events;
  std::istringstream in(lines);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank lines are skipped but counted, so the number in a problem matches the line of the
    // stream.
    ++number;
    if (line.empty()) continue;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("t") || !j["t"].is_number() || !j.contains("event") ||
        !j["event"].is_string()) {
      // One bad line discards the events before it too: figures from half a stream would look like
      // those of a whole run.
      outProblem = "events line " + std::to_string(number) + " is not an event";
      return {};
    }
    events.push_back({j["t"].get<double>(), j["event"].get<std::string>(), j});
  }
  return events;
}

// The longest stretch without anything new in [0, window]; from the start to the first new thing
// and from the last to the window's end count too.
double LongestQuiet(const std::vector<double>& newTimes, double window) {
  // New things at 40, 100 and 400 s in a window of 600 s leave gaps of 40, 60, 300 and 200 s, so
  // the answer is 300. With none the whole window is quiet. The times must ascend, because the
  // first one past the window ends the loop.
  double longest = 0.0;
  double since = 0.0;
  for (double t : newTimes) {
    if (t > window + kDue) break;
    longest = std::max(longest, t - since);
    since = t;
  }
  return std::max(longest, window - since);
}

// The values must not be empty; AddSaleFigures checks that first. They are sorted in a copy, and
// an even count takes the mean of the middle two: 4 and 8 give 6.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The first session's end and what it brought; a run of one session ends it with its length.
void AddFirstSession(const std::vector<Event>& events, double seconds, Row& ioRow) {
  double end = seconds;
  long long purchases = 0;
  long long records = 0;
  for (const Event& e : events) {
    if (e.name == "sessionEnd") {
      end = e.t;
      break;
    }
    if (e.name == "purchase") ++purchases;
    if (e.name == "record") ++records;
  }
  ioRow["session1End"] = NumberText(end);
  ioRow["session1Purchases"] = NumberText(purchases);
  ioRow["session1Records"] = NumberText(records);
}

// What the sales paid per minute of play, and the median depth of the plays they ended (the
// deepest rope torn before each sale).
void AddSaleFigures(const std::vector<Event>& events, double seconds, Row& ioRow) {
  long long paid = 0;
  long long depth = 0;
  std::vector<double> saleDepths;
  for (const Event& e : events) {
    // The tears since the last sale make the depth of the next one; those after the final sale
    // belong to no finished play and are left out.
    if (e.name == "tear") depth = std::max(depth, e.Int("depth"));
    if (e.name != "sale") continue;
    paid += e.Int("paid");
    saleDepths.push_back(static_cast<double>(depth));
    depth = 0;
  }
  // 900 paid in 600 s make 90 per minute. A run without sales gets 0 here but no saleDepth cell,
  // as there is no play to take a median of.
  ioRow["cashPerMinute"] = NumberText(static_cast<double>(paid) * 60.0 / seconds);
  if (!saleDepths.empty()) ioRow["saleDepth"] = NumberText(Median(saleDepths));
}

// Tears while the stream stood stopped at its ceiling, before the next sale: balls that never
// came bearing on the ropes.
long long TearsAfterStreamStopped(const std::vector<Event>& events) {
  bool stopped = false;
  long long tears = 0;
  for (const Event& e : events) {
    if (e.name == "streamStopped") stopped = true;
    // A new session clears the stop as a sale does, so tears after it are not counted.
    if (e.name == "sale" || e.name == "sessionStart") stopped = false;
    if (e.name == "tear" && stopped) ++tears;
  }
  return tears;
}

// Fills the row by one pass over the events and a few recounts up to fixed moments. A cell is left
// out when the run was too short for it or never got there.
void AddMilestones(const std::vector<Event>& events, double seconds, Row& ioRow) {
  std::set<std::pair<long long, long long>> shades;
  std::vector<double> newTimes;
  State state;
  // Only the first moment is kept. This relies on the row not holding these columns when the pass
  // begins.
  const auto first = [&](const std::string& column, double t) {
    if (!ioRow.contains(column)) ioRow[column] = NumberText(t);
  };
  for (const Event& e : events) {
    state.Apply(e);
    if (IsNew(e, shades)) newTimes.push_back(e.t);
    if (e.name == "tear") first("firstTear", e.t);
    if (e.name == "sale") first("firstSale", e.t);
    if (e.name == "purchase") {
      first("firstPurchase", e.t);
      if (e.fields.value("item", "") == "ball") first("kind" + NumberText(e.Int("kind")), e.t);
      if (e.fields.value("item", "") == "income") first("income" + NumberText(e.Int("level")), e.t);
    }
  }
  for (double minutes : kMinutes) {
    // A run of 900 s gets its figures at 5 and 15 minutes and none at 30 or 60. One long enough
    // but without a record gets 0, not an empty cell.
    if (seconds + kDue < minutes * 60.0) continue;
    long long best = 0;
    for (const Event& e : events)
      if (e.name == "record" && e.t <= minutes * 60.0 + kDue) best = std::max(best, e.Int("depth"));
    ioRow["bestDepthAt" + Minutes(minutes)] = NumberText(best);
  }
  for (double minutes : kQuietWindows)
    if (seconds + kDue >= minutes * 60.0) ioRow["quietest" + Minutes(minutes)] = NumberText(LongestQuiet(newTimes, minutes * 60.0));
  if (seconds + kDue >= kRecordSpanSeconds * kRecordSpans) {
    std::set<long long> spans;
    // A record at 1250 s falls in span 2, and several in one span count once. The hour's end is
    // excluded, since 3600 s would make a seventh span.
    for (const Event& e : events)
      if (e.name == "record" && e.t < kRecordSpanSeconds * kRecordSpans) spans.insert(static_cast<long long>(e.t / kRecordSpanSeconds));
    ioRow["recordSpans60m"] = NumberText(static_cast<long long>(spans.size()));
  }
  if (seconds + kDue >= kFirstLookSeconds)
    ioRow["purchasesAt5m"] = NumberText(static_cast<long long>(
        std::count_if(events.begin(), events.end(), [](const Event& e) { return e.name == "purchase" && e.t <= kFirstLookSeconds + kDue; })));
  AddFirstSession(events, seconds, ioRow);
  AddSaleFigures(events, seconds, ioRow);
  ioRow["tearsAfterStreamStopped"] = NumberText(TearsAfterStreamStopped(events));
  // An ad still open when the run ends counts up to the run's full length.
  ioRow["adShare"] = NumberText(state.AdSecondsAt(seconds) / seconds);
  ioRow["tears"] = NumberText(state.tears);
  ioRow["sales"] = NumberText(state.sales);
  ioRow["purchases"] = NumberText(state.purchases);
  ioRow["shades"] = NumberText(static_cast<long long>(shades.size()));
  ioRow["bestDepth"] = NumberText(state.bestDepth);
  ioRow["cash"] = NumberText(state.cash);
  ioRow["ballKind"] = NumberText(state.ballKind);
  ioRow["incomeLevel"] = NumberText(state.incomeLevel);
}

// Samples the state at 0, every, 2 * every and so on, the end included: 60 s at every 5 s gives 13
// rows. The interval must be above 0, or the loop would not end.
std::vector<Row> Series(const std::vector<Event>& events, double seconds, double every, int run) {
  std::vector<Row> rows;
  State state;
  std::size_t next = 0;
  for (long long k = 0;; ++k) {
    // Multiplying instead of adding up keeps rounding errors from growing along the run. Events
    // due at a sample's very moment are applied before it is taken.
    const double at = static_cast<double>(k) * every;
    if (at > seconds + kDue) break;
    while (next < events.size() && events[next].t <= at + kDue) state.Apply(events[next++]);
    rows.push_back({{"run", NumberText(static_cast<long long>(run))},
                    {"t", NumberText(at)},
                    {"depth", NumberText(state.depth)},
                    {"bestDepth", NumberText(state.bestDepth)},
                    {"cash", NumberText(state.cash)},
                    {"ballKind", NumberText(state.ballKind)},
                    {"incomeLevel", NumberText(state.incomeLevel)},
                    {"purchases", NumberText(state.purchases)},
                    {"sales", NumberText(state.sales)},
                    {"tears", NumberText(state.tears)},
                    {"shades", NumberText(static_cast<long long>(state.shades.size()))},
                    {"adSeconds", NumberText(state.AdSecondsAt(at))},
                    {"sinceNew", NumberText(at - state.lastNew)}});
  }
  return rows;
}

}  // namespace

std::vector<std::string> MilestoneNames(int highestIncomeLevel) {
  std::vector<std::string> names{"firstTear", "firstSale", "firstPurchase"};
  for (int kind = 1; kind <= kLastBallKind; ++kind) names.push_back("kind" + std::to_string(kind));
  for (int level = 2; level <= highestIncomeLevel; ++level) names.push_back("income" + std::to_string(level));
  for (double minutes : kMinutes) names.push_back("bestDepthAt" + Minutes(minutes));
  for (double minutes : kQuietWindows) names.push_back("quietest" + Minutes(minutes));
  names.insert(names.end(), {"recordSpans60m", "purchasesAt5m", "session1End", "session1Purchases", "session1Records",
                             "cashPerMinute", "saleDepth", "tearsAfterStreamStopped", "adShare"});
  return names;
}

// The figures up to incomeLevel come from the events, in AddMilestones; from sessions on they come
// from the game's report, in SummariseRun.
std::vector<std::string> EndFigureNames() {
  return {"tears", "sales", "purchases", "shades", "bestDepth", "cash", "ballKind", "incomeLevel", "sessions",
          "liveBalls", "maxLiveBalls", "ballCountValue", "frames", "stateHash"};
}

std::vector<std::string> SeriesColumns() {
  return {"run", "t", "depth", "bestDepth", "cash", "ballKind", "incomeLevel", "purchases", "sales",
          "tears", "shades", "adSeconds", "sinceNew"};
}

Row RunIdentity(const Sweep& sweep, const Run& run) {
  // The run's configuration is used as a position in the sweep's list, so it must lie within it.
  const Configuration& c = sweep.configurations[static_cast<std::size_t>(run.configuration)];
  Row row{{"run", NumberText(static_cast<long long>(run.index))},
          {"configuration", NumberText(static_cast<long long>(c.index))},
          {"profile", c.profile},
          {"seconds", NumberText(c.seconds)},
          {"seed", NumberText(static_cast<long long>(run.seed))}};
  if (sweep.namesDisplayRates) row["displayRate"] = NumberText(c.displayRate);
  for (const auto& [name, value] : c.swept.items()) row[name] = value.dump();
  return row;
}

RunSummary SummariseRun(const Sweep& sweep, const Run& run, const std::string& eventLines,
                        const nlohmann::json& report, const std::string& status) {
  RunSummary summary;
  summary.run = RunIdentity(sweep, run);
  const double seconds = sweep.configurations[static_cast<std::size_t>(run.configuration)].seconds;
  // The checks run in order and the first problem stands as the run's status: the caller's status,
  // a missing report, a wrong length, then a bad event line.
  std::string problem = status == "ok" ? "" : status;
  // The next test allows 0.1 s either way: for 600 s asked, 599.95 passes and 540 does not.
  if (problem.empty() && !(report.is_object() && report.contains("simulatedSeconds"))) problem = "no report";
  // A run stopped from outside ends early and says so only by its length.
  if (problem.empty() && std::abs(report["simulatedSeconds"].get<double>() - seconds) > 0.1) problem = "stopped early";
  std::vector<Event> events;
  if (problem.empty()) events = ParseEvents(eventLines, problem);
  if (!problem.empty()) {
    // The row still names the run and its problem but has no figures, and the series stays empty,
    // so the run shows up in runs.csv without entering the medians.
    summary.run["status"] = problem;
    return summary;
  }
  summary.run["status"] = "ok";
  AddMilestones(events, seconds, summary.run);
  summary.run["sessions"] = NumberText(report.value("sessions", 1LL));
  // A figure that is missing or not a whole number leaves its cell out, so it cannot pass for a 0.
  for (const char* figure : {"liveBalls", "maxLiveBalls", "ballCountValue", "frames"})
    if (report.contains(figure) && report[figure].is_number_integer()) summary.run[figure] = NumberText(report[figure].get<long long>());
  summary.run["stateHash"] = report.value("stateHash", std::string());
  summary.series = Series(events, seconds, sweep.seriesEverySeconds, run.index);
  return summary;
}

}  // namespace lab
