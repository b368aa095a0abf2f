#include "engine/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The same bytes under another name, flushed to disk: the last good copy where hard links fail.
bool CopyAndSync(const fs::path& from, const fs::path& to) {
  const RegularFileText file = ReadRegularFile(from, kMaxPreferenceFileBytes);
  return file.text && WriteAndSync(to, *file.text).empty();
}

struct FileLoad {
  bool missing = false;
  PreferenceText text;
};

FileLoad LoadFile(const fs::path& path, const StoredKeyRules& rules) {
  const RegularFileText file = ReadRegularFile(path, kMaxPreferenceFileBytes);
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
// never writes into a file, it renames a new one over it; what cannot be linked (a folder) is
// renamed. Answers what became of it, for the log line.
std::string KeepAside(const fs::path& file, std::string_view reason) {
  constexpr int kMostKept = 99;
  for (int n = 1; n <= kMostKept; ++n) {
    const fs::path aside = file.parent_path() / (file.filename().string() + "." + std::string(reason) + "-" + std::to_string(n));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (::link(file.c_str(), aside.c_str()) == 0 || ::rename(file.c_str(), aside.c_str()) == 0)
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

void PreferenceStore::SetInt(std::string_view key, int value) {
  values_.floats.erase(std::string(key));
  values_.ints[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    if (nonFiniteReported_.emplace(key).second)
      Log::Error("preferences: \"" + std::string(key) + "\" was given a value that is not a finite number; it keeps " +
                 (HasKey(key) ? "its stored value" : "no value"));
    return;
  }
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
  const FileLoad current = LoadFile(main, rules_);
  if (current.text.readable) {
    values_ = current.text.values;
    if (current.text.problems.empty()) {
      mainIsSound_ = true;
      return;
    }
    Log::Warning("preferences: " + main.string() + " " + ProblemList(current.text.problems) + "; " +
                 KeepAside(main, current.text.newerVersion ? "newer" : "damaged") + "; using what is sound in it");
    dirty_ = true;  // replace it with a sound file at the next write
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

bool PreferenceStore::Flush() {
  if (folder_.empty()) return false;
  if (!dirty_) return true;
  const std::string error = WriteAtomically(WritePreferenceText(values_));
  const fs::path main = folder_ / kFileName;
  if (!error.empty()) {
    if (!writeFailureReported_) Log::Error("preferences: cannot write " + main.string() + ": " + error);
    writeFailureReported_ = true;
    return false;
  }
  if (writeFailureReported_) Log::Info("preferences: " + main.string() + " written again");
  writeFailureReported_ = false;
  dirty_ = false;
  ++writeCount_;
  return true;
}

std::string PreferenceStore::WriteAtomically(const std::string& text) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path main = folder_ / kFileName;
  const fs::path backup = folder_ / kBackupName;
  const fs::path temporary = folder_ / "prefs.json.tmp";
  const fs::path backupTemporary = folder_ / "prefs.json.bak.tmp";
  if (std::string error = WriteAndSync(temporary, text); !error.empty()) return error;
  // Keep the current file as the last good copy, but only if it is sound: a hard link (or, where
  // the file system has none, as in the browser, a copy) then a rename, so prefs.json itself
  // never disappears.
  if (mainIsSound_) {
    fs::remove(backupTemporary, ec);
    if (::link(main.c_str(), backupTemporary.c_str()) == 0 || CopyAndSync(main, backupTemporary))
      fs::rename(backupTemporary, backup, ec);
  }
  fs::rename(temporary, main, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return ec.message();
  }
  SyncFolder(folder_);
  mainIsSound_ = true;
  return {};
}

}  // namespace engine
