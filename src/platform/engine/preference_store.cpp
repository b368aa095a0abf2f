#include "engine/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "files/regular_file.h"
#include "files/whole_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Makes the current file the last good copy: a hard link (or, where the file system has none, as
// in the browser, a copy) renamed over the old copy, so prefs.json itself never disappears.
void KeepLastGoodCopy(const fs::path& main, const fs::path& backup) {
  const fs::path linked = files::FreshTemporaryName(backup);
  if (!linked.empty() && ::link(main.c_str(), linked.c_str()) == 0) {
    if (::rename(linked.c_str(), backup.c_str()) != 0) ::unlink(linked.c_str());
    return;
  }
  const files::RegularFileText file = files::ReadRegularFile(main, kMaxPreferenceFileBytes);
  if (file.text) files::WriteWholeFile(backup, *file.text, files::WholeFileOptions::Synced());
}

struct FileLoad {
  bool missing = false;
  PreferenceText text;
};

FileLoad LoadFile(const fs::path& path, const StoredKeyRules& rules) {
  const files::RegularFileText file = files::ReadRegularFile(path, kMaxPreferenceFileBytes);
  FileLoad load;
  load.missing = file.missing;
  if (file.text) {
    load.text = ReadPreferenceText(*file.text, rules);
  } else {
    load.text.problems.push_back(file.problem);
  }
  return load;
}

std::string ProblemList(const std::vector<std::string>& problems) {
  constexpr std::size_t kListed = 4;
  std::string list;
  for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) list += (i == 0 ? "" : "; ") + problems[i];
  if (problems.size() > kListed) list += "; and " + std::to_string(problems.size() - kListed) + " more problems";
  return list;
}

// Gives the file a second name beside it, "<name>.<reason>-<n>", so that it outlives whatever
// replaces it. A hard link costs no space (a full disk may be why we are here), and the store
// never writes into a file, it renames a new one over it; anything else (a FIFO, a folder) is
// renamed. Answers what became of it, for the log line.
std::string KeepAside(const fs::path& file, std::string_view reason) {
  constexpr int kMostKept = 99;
  for (int n = 1; n <= kMostKept; ++n) {
    const fs::path aside = file.parent_path() / (file.filename().string() + "." + std::string(reason) + "-" + std::to_string(n));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    // Something other than a file (a FIFO, a folder) would still stand in the way if linked.
    const bool regular = fs::is_regular_file(fs::symlink_status(file, ec));
    if ((regular && ::link(file.c_str(), aside.c_str()) == 0) || ::rename(file.c_str(), aside.c_str()) == 0)
      return "kept aside as " + aside.filename().string();
    return std::string("could not be kept aside: ") + std::strerror(errno);
  }
  return "not kept aside: " + std::to_string(kMostKept) + " copies are kept already";
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path folder, StoredKeyRules rules)
    : folder_(std::move(folder)), rules_(std::move(rules)) {
  Load();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.ints.find(key);
  return it != values_.ints.end() ? it->second : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.floats.find(key);
  return it != values_.floats.end() ? it->second : fallback;
}

bool PreferenceStore::MayHold(std::string_view key, StoredKind kind, double value, std::string_view valueText) {
  std::string problem = std::isfinite(value) ? UnsoundValue(rules_, key, kind, value) : "it is not a finite number";
  if (problem.empty()) return true;
  if (refusalReported_.emplace(key).second)
    Log::Error("preferences: \"" + std::string(key) + "\" was given " + std::string(valueText) + ", which a save may not hold (" +
               problem + "); it keeps " + (HasKey(key) ? "its stored value" : "no value"));
  return false;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!MayHold(key, StoredKind::Int, value, std::to_string(value))) return;
  values_.floats.erase(std::string(key));
  values_.ints[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!MayHold(key, StoredKind::Float, static_cast<double>(value),
               std::isfinite(value) ? std::to_string(value) : "a value that is not finite"))
    return;
  values_.ints.erase(std::string(key));
  values_.floats[std::string(key)] = value;
  dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.ints.contains(key) || values_.floats.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  dirty_ |= values_.ints.erase(std::string(key)) + values_.floats.erase(std::string(key)) > 0;
}

void PreferenceStore::DeleteAll() {
  values_ = {};
  dirty_ = true;
}

void PreferenceStore::Load() {
  values_ = {};
  dirty_ = false;
  mainIsSound_ = false;
  if (folder_.empty()) return;
  const fs::path main = folder_ / kFileName;
  const fs::path backup = folder_ / kBackupName;
  files::RemoveLeftTemporaries(main);
  files::RemoveLeftTemporaries(backup);
  const FileLoad current = LoadFile(main, rules_);
  if (current.text.readable) {
    LoadReadable(current.text, main, backup);
    return;
  }
  const FileLoad good = LoadFile(backup, rules_);
  if (current.missing && good.missing) return;  // a first start
  std::string line = "preferences: " + main.string() + " " + ProblemList(current.text.problems);
  if (!current.missing) line += "; " + KeepAside(main, "damaged");
  dirty_ = true;  // replace it with a sound file at the next write
  if (good.text.readable) {
    values_ = good.text.values;
    line += "; using the last good copy " + backup.string();
    if (!good.text.problems.empty())
      line += ", which " + ProblemList(good.text.problems) + "; " + KeepAside(backup, "damaged");
  } else {
    if (!good.missing)
      line += "; the last good copy " + backup.string() + " " + ProblemList(good.text.problems) + "; " +
              KeepAside(backup, "damaged");
    line += "; starting from defaults";
  }
  Log::Warning(line);
}

void PreferenceStore::LoadReadable(const PreferenceText& current, const fs::path& main, const fs::path& backup) {
  values_ = current.values;
  if (!current.repairs.empty()) {
    Log::Warning("preferences: " + main.string() + " " + ProblemList(current.repairs));
    dirty_ = true;  // store what they stood for
  }
  if (current.problems.empty()) {
    mainIsSound_ = true;
    return;
  }
  dirty_ = true;  // replace it with a sound file at the next write
  std::string line = "preferences: " + main.string() + " " + ProblemList(current.problems) + "; " +
                     KeepAside(main, current.newerVersion ? "newer" : "damaged");
  // Its values cannot be trusted, not even those that look sound: a sound last good copy wins.
  if (current.checksumFailed) {
    const FileLoad good = LoadFile(backup, rules_);
    if (good.text.readable && good.text.problems.empty()) {
      values_ = good.text.values;
      Log::Warning(line + "; using the last good copy " + backup.string());
      return;
    }
  }
  Log::Warning(line + "; using what is sound in it");
}

bool PreferenceStore::Flush() {
  if (folder_.empty()) return false;
  if (!dirty_) return true;
  const std::string error = WriteAtomically(WritePreferenceText(values_));
  const fs::path main = folder_ / kFileName;
  if (!error.empty()) {
    if (!writeFailureReported_) Log::Error("preferences: " + main.string() + " " + error);
    lastWriteProblem_ = error;
    writeFailureReported_ = true;
    return false;
  }
  if (writeFailureReported_) Log::Info("preferences: " + main.string() + " written again");
  writeFailureReported_ = false;
  lastWriteProblem_.clear();
  dirty_ = false;
  ++writeCount_;
  return true;
}

std::string PreferenceStore::WriteAtomically(const std::string& text) {
  const fs::path main = folder_ / kFileName;
  const fs::path backup = folder_ / kBackupName;
  files::WholeFileOptions options;
  options.sync = true;
  // Only a sound file becomes the last good copy.
  options.beforeReplace = [&] {
    if (mainIsSound_) KeepLastGoodCopy(main, backup);
  };
  std::string error = files::WriteWholeFile(main, text, options);
  if (error.empty()) mainIsSound_ = true;
  return error;
}

}  // namespace engine
