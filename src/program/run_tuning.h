#pragma once
// What a run is tuned with: the game scene's values and every player profile's settings, the
// defaults unless a tuning file (--tuning FILE) says otherwise. The file is one JSON object:
// scene values by name ("income": 1.1) and profile settings as "<profile>.<setting>"
// ("casual.sessionMinSeconds": 60). `ropefall --print-tuning` prints both tables.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program/bots/profile.h"
#include "scenes/tuning.h"

namespace program {

struct RunTuning {
  scenes::Tuning scene = scenes::DefaultTuning();
  std::vector<Profile> profiles = DefaultProfiles();
  std::set<std::string> given;  // the names a tuning file set

  const Profile* FindProfile(const std::string& name) const;
};

// Applies a tuning object: empty, else one line saying what is wrong (an unknown name, a value of
// the wrong type or out of its range). Nothing is applied when something is wrong.
std::string ApplyTuning(const nlohmann::json& tuning, RunTuning& ioTuning);
// Reads and applies a tuning file: empty, else one line saying what is wrong.
std::string ReadTuningFile(const std::filesystem::path& path, RunTuning& ioTuning);

// Both tables as --print-tuning prints them, with the values in force.
std::string TuningTableText(const RunTuning& tuning);

}  // namespace program
