/*
 * Lays named values from JSON over a RunTuning and prints the values in force as tables.
 * ReadTuningFile and ApplyTuningText only parse; both hand the result to ApplyTuning, which sends
 * a plain name to the scene table and a dotted one to a profile, and keeps what it set in
 * `values`. TuningText dumps those, so that ApplyTuningText can lay the same values over another
 * RunTuning.
 */
#include "program/run_tuning.h"

#include <algorithm>

#include "files/regular_file.h"

namespace program {
namespace {

constexpr std::size_t kMaxTuningFileBytes = 1 << 20;

// The two names differ for a profile's value: shownName keeps the full "profile.name" for
// messages, rowName is the part the table knows.
template <class Target>
std::string Apply(const std::vector<scenes::TuningRow<Target>>& rows, const std::string& shownName,
                  const std::string& rowName, const nlohmann::json& value, Target& ioTarget) {
  const scenes::TuningRow<Target>* row = scenes::FindRow(rows, rowName);
  if (!row) return "unknown value '" + shownName + "' (ropefall --print-tuning lists them)";
  if (std::string problem = row->set(ioTarget, value); !problem.empty()) return "'" + shownName + "' " + problem;
  return {};
}

// Columns padded to their widest cell; the last column runs on, and so does a cell too wide for
// a column (a list of twenty values) without widening it for every line.
std::string Columns(const std::vector<std::vector<std::string>>& lines) {
  constexpr std::size_t kWidestColumn = 30;
  std::vector<std::size_t> widths;
  for (const auto& cells : lines)
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      if (widths.size() <= i) widths.resize(i + 1, 0);
      if (cells[i].size() <= kWidestColumn) widths[i] = std::max(widths[i], cells[i].size());
    }
  std::string text;
  for (const auto& cells : lines) {
    std::string line = "  ";
    // The max guards the unsigned subtraction: a cell of 40 characters in a column 12 wide gets 40
    // - 40 + 2 = 2 spaces, where 12 - 40 would wrap round to a huge count.
    for (std::size_t i = 0; i < cells.size(); ++i)
      line += i + 1 < cells.size() ? cells[i] + std::string(std::max(widths[i], cells[i].size()) - cells[i].size() + 2, ' ')
                                    : cells[i];
    text += line + "\n";
  }
  return text;
}

}  // namespace

const Profile* RunTuning::FindProfile(const std::string& name) const {
  const auto it = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.name == name; });
  return it != profiles.end() ? &*it : nullptr;
}

std::string ApplyTuning(const nlohmann::json& tuning, RunTuning& ioTuning) {
  if (!tuning.is_object()) return "a tuning is a JSON object of values by name, not " + std::string(tuning.type_name());
  // The work is done on a copy, so a bad value halfway through leaves ioTuning as it was.
  RunTuning tuned = ioTuning;
  for (const auto& [name, value] : tuning.items()) {
    std::string problem;
    // Only the first dot splits: "a.b.c" is the value "b.c" of profile "a".
    if (const auto dot = name.find('.'); dot == std::string::npos) {
      problem = Apply(scenes::TuningTable(), name, name, value, tuned.scene);
    } else {
      const std::string profileName = name.substr(0, dot);
      auto profile = std::find_if(tuned.profiles.begin(), tuned.profiles.end(),
                                  [&](const Profile& p) { return p.name == profileName; });
      problem = profile == tuned.profiles.end()
                    ? "unknown profile '" + profileName + "' in '" + name + "'"
                    : Apply(ProfileTable(), name, name.substr(dot + 1), value, profile->settings);
    }
    if (!problem.empty()) return problem;
    // Kept only once set. A later tuning laid over this one replaces values of the same name and
    // leaves the others.
    tuned.values[name] = value;
  }
  ioTuning = std::move(tuned);
  return {};
}

std::string ReadTuningFile(const std::filesystem::path& path, RunTuning& ioTuning) {
  const files::RegularFileText file = files::ReadRegularFile(path, kMaxTuningFileBytes);
  if (!file.text) return file.problem;
  nlohmann::json tuning;
  try {
    tuning = nlohmann::json::parse(*file.text);
  } catch (const nlohmann::json::parse_error& error) {
    // what() starts with a tag such as "[json.exception.parse_error.101]"; its underscore keeps
    // find from matching there, so the message begins at "parse error".
    return "is not JSON: " + std::string(error.what()).substr(std::string(error.what()).find("parse error"));
  }
  return ApplyTuning(tuning, ioTuning);
}

// Empty text stands for no values set, which ApplyTuningText takes back as nothing to do.
std::string TuningText(const RunTuning& tuning) { return tuning.values.empty() ? std::string() : tuning.values.dump(); }

std::string ApplyTuningText(const std::string& text, RunTuning& ioTuning) {
  if (text.empty()) return {};
  // With exceptions switched off, a syntax error comes back as a discarded value.
  const nlohmann::json tuning = nlohmann::json::parse(text, nullptr, false);
  if (tuning.is_discarded()) return "is not JSON";
  return ApplyTuning(tuning, ioTuning);
}

// Compares the values as shown, so two that print alike count as equal; answers the first
// difference in table order.
std::optional<SceneValueDifference> SceneDifference(const RunTuning& base, const RunTuning& tuning) {
  for (const auto& row : scenes::TuningTable())
    if (std::string value = row.show(tuning.scene), was = row.show(base.scene); value != was)
      return SceneValueDifference{row.name, std::move(value), std::move(was)};
  return std::nullopt;
}

std::string TuningTableText(const RunTuning& tuning) {
  std::string text = "Scene values of the game (a tuning file sets them by name):\n";
  std::vector<std::vector<std::string>> lines{{"name", "type", "value", "range", "reason"}};
  const scenes::Tuning& defaults = scenes::DefaultTuning();
  for (const auto& row : scenes::TuningTable()) {
    std::string value = row.show(tuning.scene);
    if (value != row.show(defaults)) value += " (default " + row.show(defaults) + ")";
    lines.push_back({row.name, row.type, value, row.range, row.reason});
  }
  text += Columns(lines);
  text += "\nPlayer profiles' settings (a tuning file sets them as \"<profile>.<name>\"):\n";
  std::vector<std::string> header{"name", "type"};
  // One column per profile; the row loop below goes through tuning.profiles in the same order, or
  // the cells would not stand under their names.
  for (const Profile& profile : tuning.profiles) header.push_back(profile.name);
  header.insert(header.end(), {"range", "reason"});
  lines = {header};
  for (const auto& row : ProfileTable()) {
    std::vector<std::string> cells{row.name, row.type};
    for (const Profile& profile : tuning.profiles) cells.push_back(row.show(profile.settings));
    cells.insert(cells.end(), {row.range, row.reason});
    lines.push_back(cells);
  }
  return text + Columns(lines);
}

}  // namespace program
