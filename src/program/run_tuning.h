#pragma once
// What a run is tuned with: the game scene's values and every player profile's settings, the
// defaults unless a tuning file (--tuning FILE) says otherwise. The file is one JSON object:
// scene values by name ("income": 1.1) and profile settings as "<profile>.<setting>"
// ("casual.sessionMinSeconds": 60). `ropefall --print-tuning` prints both tables.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program/bots/profile.h"
#include "scenes/tuning.h"

namespace program {

struct RunTuning {
  scenes::Tuning scene = scenes::DefaultTuning();
  std::vector<Profile> profiles = DefaultProfiles();
  nlohmann::json values = nlohmann::json::object();  // what tunings set, by name: what a recording keeps

  const Profile* FindProfile(const std::string& name) const;
};

// Applies a tuning object: empty, else one line saying what is wrong (an unknown name, a value of
// the wrong type or out of its range). Nothing is applied when something is wrong.
std::string ApplyTuning(const nlohmann::json& tuning, RunTuning& ioTuning);
// Reads and applies a tuning file: empty, else one line saying what is wrong.
std::string ReadTuningFile(const std::filesystem::path& path, RunTuning& ioTuning);

// The values a tuning set as a replay's start keeps them (a JSON object's text; empty: none), and
// back: empty, else what is wrong with the text.
std::string TuningText(const RunTuning& tuning);
std::string ApplyTuningText(const std::string& text, RunTuning& ioTuning);

// The first scene value in which `tuning` differs from `base` (profile settings are not compared);
// none when both play the same scene.
struct SceneValueDifference {
  std::string name;
  std::string value;      // as --print-tuning shows it
  std::string baseValue;
};
std::optional<SceneValueDifference> SceneDifference(const RunTuning& base, const RunTuning& tuning);

// Both tables as --print-tuning prints them, with the values in force.
std::string TuningTableText(const RunTuning& tuning);

}  // namespace program
