#pragma once
// The preference store: integers and floats by text key; a missing key reads as 0. Each key
// keeps the kind it was written with. Persisted in prefs.json with an atomic replace and a last
// good copy (prefs.json.bak): a write goes to a temporary file that is flushed to disk and then
// renamed over the old one, so a kill at any moment leaves a whole file behind. A corrupt,
// truncated or hand-edited file is reported once in the log and the last good copy (or nothing)
// is used instead.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  // An empty folder keeps the store in memory only.
  explicit PreferenceStore(std::filesystem::path folder = {});

  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBackupName = "prefs.json.bak";

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Reads the folder's file (or its last good copy). Called by the constructor.
  void Load();
  // Writes if anything changed since the last write; true when the store is on disk.
  bool Flush();
  bool Dirty() const { return dirty_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Text form of the store, also used for the file.
  std::string Serialize() const;
  // Replaces the contents from text; nullopt on success, else why the text was refused.
  std::optional<std::string> Deserialize(std::string_view text);

 private:
  std::optional<std::string> LoadFile(const std::filesystem::path& path);
  bool WriteAtomically(const std::string& text);

  std::filesystem::path folder_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  bool dirty_ = false;
  bool writeFailureReported_ = false;
};

}  // namespace engine
