/*
 * Turns a sweep's JSON into a numbered list of configurations and runs, and parses the I/N text of
 * a shard. ReadSweep loads the file and hands it to ParseSweep, which passes each key to its own
 * reader and then multiplies lengths, profiles, display rates and tuning values out into
 * configurations, and those by the seeds into runs. The readers return an empty string for success
 * or a text that names the problem, and the first problem ends the parse. The sweep is built in a
 * local and moved out only at the end, so a refused one leaves the caller's Sweep as it was.
 */
#include "lab/sweep.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "files/regular_file.h"
#include "lab/csv.h"

namespace lab {
namespace {

constexpr std::size_t kMaxSweepBytes = 4 << 20;
// Bounds the values of a range, a seed count, the configurations and the runs alike, so the int
// indices of Configuration and Run cannot overflow.
constexpr std::size_t kMaxRuns = 1000000;
constexpr double kMaxSeconds = 1e9;  // the program's own bound on a run

using Json = nlohmann::ordered_json;

// Returns the text that follows "expected" in a caller's message, and writes outValue only on
// success, so an optional setting keeps its default when refused. The negated comparison also
// refuses NaN, which fails both tests.
std::string Positive(const Json& value, double max, double& outValue) {
  if (!value.is_number() || !(value.get<double>() > 0.0 && value.get<double>() <= max))
    return "a number of seconds above 0 and at most " + Json(max).dump();
  outValue = value.get<double>();
  return {};
}

std::string ReadLengths(const Json& value, const std::string& where, std::vector<double>& outLengths) {
  // A lone value becomes a list of one, so 600 and [600] read alike, and a string or object is
  // wrapped too and then refused as an item by Positive.
  const Json list = value.is_array() ? value : Json::array({value});
  if (list.empty()) return where + ": give at least one game length";
  for (const Json& item : list) {
    double seconds = 0.0;
    if (std::string problem = Positive(item, kMaxSeconds, seconds); !problem.empty()) return where + ": expected " + problem;
    outLengths.push_back(seconds);
  }
  return {};
}

// The profiles: names, and recorded players ({"replay": FILE}) as "replay:FILE".
std::string ReadProfiles(const Json& list, std::vector<std::string>& outProfiles) {
  if (!list.is_array() || list.empty()) return "'profiles': expected a list of player profiles";
  for (const Json& profile : list) {
    // The size and the key are tested before the lookup, because indexing a const JSON object with
    // a missing key is undefined. The object must hold nothing but "replay", so a misplaced extra
    // setting is refused and not dropped.
    if (profile.is_object() && profile.size() == 1 && profile.contains("replay") && profile["replay"].is_string() &&
        !profile["replay"].get<std::string>().empty()) {
      // From here on the prefix alone tells a recorded player from a named profile. ProfileReplays
      // and the runner's BotArgument cut it off again to get the file.
      outProfiles.push_back(kReplayProfilePrefix + profile["replay"].get<std::string>());
    } else if (profile.is_string() && !profile.get<std::string>().empty()) {
      outProfiles.push_back(profile.get<std::string>());
    } else {
      return "'profiles': " + profile.dump() + " is not a profile name or {\"replay\": FILE}";
    }
  }
  return {};
}

// The (length, profile) pairs in configuration order: lengths first, then profiles; with lengths
// by profile, profiles first, then each one's lengths.
std::string ReadLengthsAndProfiles(const Json& seconds, const Json& profiles,
                                   std::vector<std::pair<double, std::string>>& outPairs) {
  std::vector<std::string> names;
  if (std::string problem = ReadProfiles(profiles, names); !problem.empty()) return problem;
  if (!seconds.is_object()) {
    std::vector<double> lengths;
    if (std::string problem = ReadLengths(seconds, "'seconds'", lengths); !problem.empty()) return problem;
    for (double length : lengths)
      for (const std::string& name : names) outPairs.emplace_back(length, name);
    return {};
  }
  // Names are matched as ReadProfiles built them, so a recorded player's lengths go under
  // "replay:FILE". A name the sweep does not play is an error, since its lengths would otherwise
  // be ignored.
  for (const auto& [name, value] : seconds.items())
    if (std::find(names.begin(), names.end(), name) == names.end())
      return "'seconds' '" + name + "': not one of the sweep's profiles";
  // The order comes from the profile list, not from the keys of 'seconds'. With profiles
  // ["casual", "engaged"] and {"engaged": 3600, "casual": [600, 7200]} the pairs are 600 casual,
  // 7200 casual, 3600 engaged.
  for (const std::string& name : names) {
    if (!seconds.contains(name)) return "'seconds': no length for the profile '" + name + "'";
    std::vector<double> lengths;
    if (std::string problem = ReadLengths(seconds[name], "'seconds' '" + name + "'", lengths); !problem.empty())
      return problem;
    for (double length : lengths) outPairs.emplace_back(length, name);
  }
  return {};
}

std::string ReadDisplayRates(const Json& value, std::vector<double>& outRates) {
  const Json list = value.is_array() ? value : Json::array({value});
  if (list.empty()) return "'displayRates': give at least one rate";
  for (const Json& item : list) {
    // The program's own bounds on --display-rate.
    if (!item.is_number() || !(item.get<double>() >= 1.0 && item.get<double>() <= 1000.0))
      return "'displayRates': " + item.dump() + " is not a rate (frames a second from 1 to 1000)";
    // Rates are compared as doubles, so 30 and 30.0 count as the same rate listed twice.
    if (std::find(outRates.begin(), outRates.end(), item.get<double>()) != outRates.end())
      return "'displayRates': " + item.dump() + " is listed twice";
    outRates.push_back(item.get<double>());
  }
  return {};
}

std::string ReadSeeds(const Json& value, std::vector<std::uint32_t>& outSeeds) {
  // The JSON parser stores a whole number without a minus sign as unsigned, so this test refuses
  // -1 and 1.0 alike. The value is compared as 64 bits before the cast, which would otherwise wrap
  // 4294967296 to 0.
  const auto seed = [](const Json& item, std::uint32_t& out) {
    if (!item.is_number_unsigned() || item.get<std::uint64_t>() > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(item.get<std::uint64_t>());
    return true;
  };
  if (value.is_object()) {
    std::uint32_t from = 0;
    // The order of the tests matters: the keys must exist before they are read, and a count of 0
    // must be refused before count - 1 is formed. The last seed must still fit in 32 bits: from
    // 4294967295 with count 1 passes, with count 2 it does not. The sum is done in 64 bits, so it
    // cannot wrap.
    if (!value.contains("from") || !value.contains("count") || value.size() != 2 || !seed(value["from"], from) ||
        !value["count"].is_number_unsigned() || value["count"].get<std::uint64_t>() == 0 ||
        value["count"].get<std::uint64_t>() > kMaxRuns || from + value["count"].get<std::uint64_t>() - 1 > 0xFFFFFFFFull)
      return "'seeds': expected a list of seeds or {\"from\": N, \"count\": C}";
    for (std::uint64_t i = 0; i < value["count"].get<std::uint64_t>(); ++i) outSeeds.push_back(static_cast<std::uint32_t>(from + i));
    return {};
  }
  if (!value.is_array() || value.empty()) return "'seeds': expected a list of seeds or {\"from\": N, \"count\": C}";
  // Gives a quick test for repeats while outSeeds keeps the order of the file, which decides how
  // the runs are numbered.
  std::set<std::uint32_t> seen;
  for (const Json& item : value) {
    std::uint32_t s = 0;
    if (!seed(item, s)) return "'seeds': " + item.dump() + " is not a seed (a whole number from 0 to 4294967295)";
    if (!seen.insert(s).second) return "'seeds': " + item.dump() + " is listed twice";
    outSeeds.push_back(s);
  }
  return {};
}

// A range {"from", "to", "step"} as its values; whole numbers stay whole.
std::string ReadRange(const std::string& name, const Json& range, Json& outValues) {
  const bool shape = range.size() == 3 && range.contains("from") && range.contains("to") && range.contains("step") &&
                     range["from"].is_number() && range["to"].is_number() && range["step"].is_number();
  // The shape is tested first because the number reads after it need all three keys to be there. A
  // step above 0 is what lets the loop below come to its end, and A equal to B gives a single
  // value.
  if (!shape || !(range["step"].get<double>() > 0.0) || range["to"].get<double>() < range["from"].get<double>())
    return "'tuning' '" + name + "': a range is {\"from\": A, \"to\": B, \"step\": S} with A <= B and S above 0";
  const double from = range["from"].get<double>();
  const double to = range["to"].get<double>();
  const double step = range["step"].get<double>();
  const bool whole = range["from"].is_number_integer() && range["to"].is_number_integer() && range["step"].is_number_integer();
  outValues = Json::array();
  // Each value is computed from its index and not by adding the step again and again, so rounding
  // errors do not pile up. From 0.9 to 1.5 by 0.3 gives 0.9, 1.2 and 1.5; the next, 1.8, is past
  // the end.
  for (std::uint64_t k = 0;; ++k) {
    // Rounded to nine decimals, so 0.9 + 2 x 0.3 is 1.5 and not 1.5000000000000002.
    const double value = std::round((from + static_cast<double>(k) * step) * 1e9) / 1e9;
    // The small allowance, a billionth of a step, keeps an end value that floating point puts just
    // above "to".
    if (value > to + step * 1e-9) break;
    if (k >= kMaxRuns) return "'tuning' '" + name + "': the range has more than a million values";
    // Integers are stored as integers so that they are written as 40 and not 40.0 in the tuning
    // file and the label. One fractional bound or step makes the whole range fractional.
    if (whole) {
      outValues.push_back(static_cast<std::int64_t>(std::llround(value)));
    } else {
      outValues.push_back(value);
    }
  }
  return {};
}

// Fills two parallel lists: outValues[i] holds the values of outNames[i], in the order of the
// file. An object is taken as a range, so a value that is itself an object has to stand inside a
// list. A bare value is refused, as a value that does not vary belongs in 'set'.
std::string ReadTuning(const Json& tuning, std::vector<std::string>& outNames, std::vector<Json>& outValues) {
  if (!tuning.is_object()) return "'tuning': expected an object of values to sweep by name";
  for (const auto& [name, value] : tuning.items()) {
    Json values;
    if (value.is_object()) {
      if (std::string problem = ReadRange(name, value, values); !problem.empty()) return problem;
    } else if (value.is_array() && !value.empty()) {
      values = value;
    } else {
      return "'tuning' '" + name + "': expected a list of values or a range, not " + value.dump();
    }
    outNames.push_back(name);
    outValues.push_back(values);
  }
  return {};
}

// The replay every run starts from and the moment it plays on from; every length must reach past it.
std::string ReadStart(const Json& source, const std::vector<double>& lengths, Sweep& ioSweep) {
  // 'replay' and 'until' come together or not at all. With neither, ioSweep.replay stays empty,
  // which the runner reads as a start from the beginning.
  if (source.contains("until") && !source.contains("replay")) return "'until' is a moment of a replay: add 'replay'";
  if (!source.contains("replay")) return {};
  const Json& replay = source["replay"];
  if (!replay.is_string() || replay.get<std::string>().empty()) return "'replay': expected the path of a replay file";
  if (!source.contains("until")) return "'replay' needs 'until', the game time each run plays on from";
  const Json& until = source["until"];
  if (!until.is_number() || !(until.get<double>() >= 0.0 && until.get<double>() <= kMaxSeconds))
    return "'until': expected a game time in seconds from 0 to " + NumberText(static_cast<long long>(kMaxSeconds));
  ioSweep.replay = replay.get<std::string>();
  ioSweep.until = until.get<double>();
  // A length equal to 'until' is refused too, as it would leave the profile no time to play: with
  // 'until' at 300, a length of 300 fails and 301 passes.
  for (double seconds : lengths)
    if (!(seconds > ioSweep.until))
      return "'seconds' " + NumberText(seconds) + " ends before the profile plays: runs start from the replay at 'until' " +
             NumberText(ioSweep.until) + " and count their seconds from its start";
  return {};
}

}  // namespace

// A name that is already absolute replaces the folder, as the path operator / does. With an empty
// folder, as for a sweep file given by its bare name, the name is taken from the current
// directory.
std::filesystem::path Sweep::Resolved(const std::string& named) const {
  // Absolute, so that no path given to the game program reads as one of its flags.
  std::error_code ignored;
  return std::filesystem::absolute(folder / named, ignored);
}

// The same profile stands in many configurations, one for each length, rate and tuning it is
// played with, so repeats are dropped here and each file is checked once.
std::vector<std::string> Sweep::ProfileReplays() const {
  std::vector<std::string> files;
  for (const Configuration& c : configurations)
    if (c.profile.starts_with(kReplayProfilePrefix)) {
      std::string file = c.profile.substr(std::string_view(kReplayProfilePrefix).size());
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
    }
  return files;
}

std::string Configuration::DisplayRateText() const {
  return displayRate > 0.0 ? NumberText(displayRate) + " Hz" : std::string();
}

std::string Configuration::Label() const {
  std::string label = profile;
  if (displayRate > 0.0) label.append(" ").append(DisplayRateText());
  for (const auto& [name, value] : swept.items()) label += " " + name + "=" + value.dump();
  return label;
}

double Sweep::LongestSeconds() const {
  double longest = 0.0;
  for (const Configuration& c : configurations) longest = std::max(longest, c.seconds);
  return longest;
}

// The sweep's own limit wins over the derived one. Without it, 600 game seconds get 60 + 600 / 10
// = 120 wall seconds.
double Sweep::TimeLimitFor(const Configuration& configuration) const {
  // Far above the time a run takes on a slow, busy machine (a run plays some hundred times
  // faster than real time).
  return timeLimitSeconds > 0.0 ? timeLimitSeconds : 60.0 + configuration.seconds / 10.0;
}

std::string ParseSweep(const Json& source, Sweep& outSweep) {
  if (!source.is_object()) return "a sweep is a JSON object";
  static const std::set<std::string> kKeys{"name", "seconds", "profiles", "seeds", "displayRates", "tuning", "set",
                                           "seriesEverySeconds", "timeLimitSeconds", "replay", "until"};
  // Refusing unknown keys makes a misspelt optional key an error; otherwise the sweep would run
  // with the default in its place.
  for (const auto& [key, value] : source.items())
    if (!kKeys.contains(key)) return "unknown key '" + key + "'";
  for (const char* key : {"seconds", "profiles", "seeds"})
    if (!source.contains(key)) return "'" + std::string(key) + "' is missing";
  Sweep sweep;
  sweep.source = source;
  std::vector<std::pair<double, std::string>> plays;
  if (std::string problem = ReadLengthsAndProfiles(source["seconds"], source["profiles"], plays); !problem.empty())
    return problem;
  if (std::string problem = ReadSeeds(source["seeds"], sweep.seeds); !problem.empty()) return problem;
  std::vector<double> lengths;
  for (const auto& play : plays) lengths.push_back(play.first);
  if (std::string problem = ReadStart(source, lengths, sweep); !problem.empty()) return problem;
  // One rate of 0 stands for "none named": it makes the loop over rates run once, and a
  // configuration with it gets no rate in its label or its arguments.
  std::vector<double> rates{0.0};
  if (source.contains("displayRates")) {
    rates.clear();
    if (std::string problem = ReadDisplayRates(source["displayRates"], rates); !problem.empty()) return problem;
    sweep.namesDisplayRates = true;
  }
  std::vector<Json> values;
  if (source.contains("tuning"))
    if (std::string problem = ReadTuning(source["tuning"], sweep.sweptNames, values); !problem.empty()) return problem;
  const Json set = source.contains("set") ? source["set"] : Json::object();
  if (!set.is_object()) return "'set': expected an object of values by name";
  // With this ruled out, laying the swept values over the 'set' values further down can never
  // replace one of them.
  for (const std::string& name : sweep.sweptNames)
    if (set.contains(name)) return "'" + name + "' is both swept and set";
  if (source.contains("seriesEverySeconds") &&
      !Positive(source["seriesEverySeconds"], 3600.0, sweep.seriesEverySeconds).empty())
    return "'seriesEverySeconds': expected a number of seconds above 0 and at most 3600";
  if (source.contains("timeLimitSeconds") && !Positive(source["timeLimitSeconds"], 1e7, sweep.timeLimitSeconds).empty())
    return "'timeLimitSeconds': expected a number of seconds above 0 and at most 10000000";

  // Starts at 1 so that a sweep without tuning still gets one configuration per length, profile
  // and rate. The bound is tested after each factor, before the product can grow far enough to
  // overflow.
  std::size_t combinations = 1;
  for (const Json& v : values) {
    combinations *= v.size();
    if (combinations > kMaxRuns) return "the sweep has more than a million configurations";
  }
  if (plays.size() * rates.size() * combinations > kMaxRuns) return "the sweep has more than a million configurations";
  for (const auto& [seconds, profile] : plays)
    for (double rate : rates)
      for (std::size_t combination = 0; combination < combinations; ++combination) {
        Configuration c;
        c.index = static_cast<int>(sweep.configurations.size());
        c.seconds = seconds;
        c.profile = profile;
        c.displayRate = rate;
        c.swept = Json::object();
        // The last value changes fastest.
        std::size_t rest = combination;
        std::vector<std::size_t> picks(values.size());
        // Reads the combination number as digits, the last name being the lowest digit. With lists
        // of 2 and 3 values, combination 4 gives 4 % 3 = 1 for the second list and (4 / 3) % 2 = 1
        // for the first, so both take their second value.
        for (std::size_t i = values.size(); i-- > 0;) {
          picks[i] = rest % values[i].size();
          rest /= values[i].size();
        }
        for (std::size_t i = 0; i < values.size(); ++i) c.swept[sweep.sweptNames[i]] = values[i][picks[i]];
        c.tuning = set;
        for (const auto& [name, value] : c.swept.items()) c.tuning[name] = value;
        sweep.configurations.push_back(std::move(c));
      }
  if (sweep.configurations.size() * sweep.seeds.size() > kMaxRuns) return "the sweep has more than a million runs";
  // A run's index is its position in sweep.runs, and its configuration is a position in
  // sweep.configurations; the runner indexes by the latter. With 2 configurations and 3 seeds, run
  // 4 is configuration 1 on the second seed.
  for (const Configuration& c : sweep.configurations)
    for (std::uint32_t seed : sweep.seeds)
      sweep.runs.push_back({static_cast<int>(sweep.runs.size()), c.index, seed});
  outSweep = std::move(sweep);
  return {};
}

// A problem is worded to follow the file's name, as in "is not JSON: ...". The folder is set only
// after ParseSweep succeeds, since that replaces the whole Sweep.
std::string ReadSweep(const std::filesystem::path& path, Sweep& outSweep) {
  const files::RegularFileText file = files::ReadRegularFile(path, kMaxSweepBytes);
  if (!file.text) return file.problem;
  Json source;
  try {
    source = Json::parse(*file.text);
  } catch (const Json::parse_error& error) {
    const std::string what = error.what();
    // Cuts the library's bracketed exception tag off the front. The tag spells parse_error with an
    // underscore, so the search finds the readable part behind it.
    return "is not JSON: " + what.substr(what.find("parse error"));
  }
  std::string problem = ParseSweep(source, outSweep);
  if (problem.empty()) outSweep.folder = path.parent_path();
  return problem;
}

std::string ParseShard(const std::string& text, Shard& outShard) {
  const auto slash = text.find('/');
  const auto number = [](const std::string& t, int& out) {
    // Digits only, so signs and spaces are refused, and at most six of them, so std::stoi can
    // neither throw nor overflow. A second slash fails here as well, as part of the count.
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(t);
    return true;
  };
  Shard shard;
  // The missing slash is tested first, because the positions below are taken from it. "2/4" passes
  // and holds runs 1, 5, 9 and so on; "0/4" and "5/4" are refused.
  if (slash == std::string::npos || !number(text.substr(0, slash), shard.index) ||
      !number(text.substr(slash + 1), shard.count) || shard.count < 1 || shard.index < 1 || shard.index > shard.count)
    return "expected I/N with 1 <= I <= N";
  outShard = shard;
  return {};
}

}  // namespace lab
