#pragma once
// A sweep: every combination of tuning values, player profiles and game lengths (a
// configuration), each played on every seed (a run). The sweep file is one JSON object:
//
//   {
//     "seconds": 600,                      game length in play seconds, or a list of lengths, or
//                                          lengths by profile: {"engaged": 3600, "casual": [600, 7200]}
//     "profiles": ["player", "casual"],    player profiles (ropefall --bot)
//     "displayRates": [30, 60, 120],       frames a second of the screen each run stands in for
//                                          (ropefall --display-rate; optional)
//     "seeds": [1, 2, 3],                  or {"from": 1, "count": 20}
//     "tuning": {                          values to sweep, each a list or a range
//       "ballCostMultiplier": [40, 80],
//       "income": {"from": 0.9, "to": 1.5, "step": 0.3}
//     },
//     "set": {"casual.breakMinSeconds": 60},  values for every run (optional)
//     "seriesEverySeconds": 10,            the state's sampling in series.csv (optional)
//     "timeLimitSeconds": 600,             wall seconds a run may take (optional)
//     "replay": "alice.replay",            every run starts from this recorded session... (optional)
//     "until": 300                         ...at this game time, and plays on as its profile
//   }
//
// A profile is a name or a recorded player, {"replay": "bob.replay"}: what that session pressed,
// pressed again at its steps in a game of the configuration's tuning (ropefall --bot replay:FILE).
// Replay files are named relative to the sweep file's folder. A run that starts from a replay
// plays it to "until" with the tuning it was recorded with, so a configuration may change the
// profiles' settings there but no scene value; its "seconds" count from the replay's start, and
// its seed seeds the profile that plays on.
//
// Configurations are numbered lengths first, then profiles (with lengths by profile: profiles
// first, then each one's lengths), then display rates, then the tuning values in the file's
// order with the last one changing fastest; runs are numbered configuration by configuration,
// seed by seed. A shard I/N takes the runs whose number leaves I - 1 when divided by N.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lab {

struct Configuration {
  int index = 0;
  double seconds = 0.0;
  std::string profile;  // a profile's name, or "replay:FILE" with FILE as the sweep names it
  double displayRate = 0.0;       // 0: the sweep names none
  std::string DisplayRateText() const;  // "60 Hz", empty without
  nlohmann::ordered_json tuning;  // the swept values of this configuration and the sweep's "set" values
  nlohmann::ordered_json swept;   // only the swept values, by name
  std::string Label() const;      // "player 60 Hz ballCostMultiplier=40 income=0.9"
};

struct Run {
  int index = 0;
  int configuration = 0;
  std::uint32_t seed = 0;
};

struct Shard {
  int index = 1;  // 1 to count
  int count = 1;
  bool Holds(int run) const { return run % count == index - 1; }
  std::string Text() const { return std::to_string(index) + "/" + std::to_string(count); }
};

struct Sweep {
  nlohmann::ordered_json source;       // the file as read, kept with the results
  std::vector<std::string> sweptNames;  // the swept tuning values, in the file's order
  bool namesDisplayRates = false;
  std::vector<Configuration> configurations;
  std::vector<std::uint32_t> seeds;
  std::vector<Run> runs;
  double seriesEverySeconds = 10.0;
  double timeLimitSeconds = 0.0;  // 0: from the game length
  std::string replay;             // the replay every run starts from, as the sweep names it; empty: none
  double until = 0.0;             // the game time of the replay the runs play on from
  std::filesystem::path folder;   // the sweep file's folder, where its replay files are named from
  double LongestSeconds() const;
  double TimeLimitFor(const Configuration& configuration) const;
  // A file the sweep names, as the lab finds it (an absolute path).
  std::filesystem::path Resolved(const std::string& named) const;
  // The replay files the profiles name (each once, as named), in the order of the profiles.
  std::vector<std::string> ProfileReplays() const;
};

inline constexpr const char* kReplayProfilePrefix = "replay:";

// Reads a sweep from its JSON text: empty, else one line saying what is wrong.
std::string ParseSweep(const nlohmann::ordered_json& source, Sweep& outSweep);
// The file's folder becomes the sweep's.
std::string ReadSweep(const std::filesystem::path& path, Sweep& outSweep);
// "I/N" with 1 <= I <= N: empty, else what is wrong.
std::string ParseShard(const std::string& text, Shard& outShard);

}  // namespace lab
