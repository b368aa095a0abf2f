#include "engine/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes all bytes and flushes them to disk; false on any failure.
bool WriteAndSync(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) { Load(); }

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = ints_.find(key);
  return it != ints_.end() ? it->second : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = floats_.find(key);
  return it != floats_.end() ? it->second : fallback;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  floats_.erase(std::string(key));
  ints_[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  ints_.erase(std::string(key));
  floats_[std::string(key)] = value;
  dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return ints_.contains(key) || floats_.contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
  dirty_ |= ints_.erase(std::string(key)) + floats_.erase(std::string(key)) > 0;
}

void PreferenceStore::DeleteAll() {
  ints_.clear();
  floats_.clear();
  dirty_ = true;
}

std::string PreferenceStore::Serialize() const {
  nlohmann::json ints = nlohmann::json::object();
  for (const auto& [key, value] : ints_) ints[key] = value;
  nlohmann::json floats = nlohmann::json::object();
  for (const auto& [key, value] : floats_) floats[key] = std::isfinite(value) ? value : 0.0f;
  nlohmann::json root = {{"version", kFormatVersion}, {"ints", ints}, {"floats", floats}};
  return root.dump(2) + "\n";
}

std::optional<std::string> PreferenceStore::Deserialize(std::string_view text) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return "not valid JSON (truncated or edited?)";
  if (!root.is_object() || !root.contains("ints") || !root.contains("floats") || !root["ints"].is_object() ||
      !root["floats"].is_object())
    return "missing the \"ints\" and \"floats\" objects";
  std::map<std::string, int, std::less<>> ints;
  for (const auto& [key, value] : root["ints"].items()) {
    if (!value.is_number_integer()) return "\"" + key + "\" under \"ints\" is not a whole number";
    const auto wide = value.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return "\"" + key + "\" is outside the integer range";
    ints[key] = static_cast<int>(wide);
  }
  std::map<std::string, float, std::less<>> floats;
  for (const auto& [key, value] : root["floats"].items()) {
    if (!value.is_number()) return "\"" + key + "\" under \"floats\" is not a number";
    if (ints.contains(key)) return "\"" + key + "\" is stored both as integer and float";
    floats[key] = value.get<float>();
  }
  ints_ = std::move(ints);
  floats_ = std::move(floats);
  return std::nullopt;
}

std::optional<std::string> PreferenceStore::LoadFile(const std::filesystem::path& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return "cannot be read";
  return Deserialize(*text);
}

void PreferenceStore::Load() {
  ints_.clear();
  floats_.clear();
  dirty_ = false;
  if (folder_.empty()) return;
  const std::filesystem::path main = folder_ / kFileName;
  const std::filesystem::path backup = folder_ / kBackupName;
  std::error_code ec;
  const bool mainExists = std::filesystem::exists(main, ec);
  std::optional<std::string> mainProblem = mainExists ? LoadFile(main) : std::optional<std::string>("is missing");
  if (!mainProblem) return;
  const bool backupExists = std::filesystem::exists(backup, ec);
  if (backupExists && !LoadFile(backup)) {
    if (mainExists)
      Log::Warning("preferences: " + main.string() + " " + *mainProblem + "; using the last good copy " +
                   backup.string());
    dirty_ = true;  // rewrite a sound main file from the good copy
    return;
  }
  ints_.clear();
  floats_.clear();
  if (mainExists)
    Log::Warning("preferences: " + main.string() + " " + *mainProblem +
                 "; no good copy either, starting from defaults");
}

bool PreferenceStore::Flush() {
  if (folder_.empty()) return false;
  if (!dirty_) return true;
  if (!WriteAtomically(Serialize())) {
    if (!writeFailureReported_)
      Log::Error("preferences: cannot write " + (folder_ / kFileName).string() + ": " + std::strerror(errno));
    writeFailureReported_ = true;
    return false;
  }
  writeFailureReported_ = false;
  dirty_ = false;
  return true;
}

bool PreferenceStore::WriteAtomically(const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path main = folder_ / kFileName;
  const std::filesystem::path backup = folder_ / kBackupName;
  const std::filesystem::path temporary = folder_ / "prefs.json.tmp";
  const std::filesystem::path backupTemporary = folder_ / "prefs.json.bak.tmp";
  if (!WriteAndSync(temporary, text)) return false;
  // Keep the current file as the last good copy, but only if it is good: a hard link then a
  // rename, so prefs.json itself never disappears.
  if (std::filesystem::exists(main, ec)) {
    PreferenceStore probe;
    const std::optional<std::string> current = ReadWholeFile(main);
    if (current && !probe.Deserialize(*current)) {
      std::filesystem::remove(backupTemporary, ec);
      if (::link(main.c_str(), backupTemporary.c_str()) == 0) {
        std::filesystem::rename(backupTemporary, backup, ec);
      }
    }
  }
  std::filesystem::rename(temporary, main, ec);
  if (ec) return false;
  SyncFolder(folder_);
  return true;
}

}  // namespace engine
