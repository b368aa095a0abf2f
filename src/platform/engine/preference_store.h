#pragma once
// The preference store: integers and floats by text key; a missing key reads as 0. Each key
// keeps the kind it was written with. Persisted in prefs.json (text form: preference_text.h)
// with an atomic replace and a last good copy (prefs.json.bak): a write goes to a temporary file
// that is flushed to disk and then renamed over the old one, so a kill at any moment leaves a
// whole file behind.
//
// Loading trusts nothing. Each value is checked against its key's rule (stored_key_rule.h); a
// value that breaks it is left out, so its owner's default applies. A file that is damaged, edited
// or written by a newer version is reported in the log once, with what is wrong with it, and kept
// aside under its own name (prefs.json.damaged-1, prefs.json.newer-1, ...) before anything
// replaces it; the sound part of it is used, unless its checksum shows it damaged and a sound last
// good copy lies beside it: then that copy is used. A file that cannot be read at all (not JSON,
// not a regular file) gives way to the last good copy, or to defaults.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/preference_text.h"
#include "engine/stored_key_rule.h"

namespace engine {

class PreferenceStore {
 public:
  // An empty folder keeps the store in memory only.
  explicit PreferenceStore(std::filesystem::path folder = {}, StoredKeyRules rules = {});

  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBackupName = "prefs.json.bak";

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // A value that the key's rule does not allow (the wrong kind, out of its range: loading would
  // reject it) or a float that is not finite is not kept: it is reported once per key and the key
  // keeps what it held.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Reads the folder's file (or its last good copy). Called by the constructor.
  void Load();
  // Writes if anything changed since the last write; true when the store is on disk. A failure is
  // reported once until a write succeeds again; the next call tries again.
  bool Flush();
  bool Dirty() const { return dirty_; }
  // Why the last write failed; empty once one has worked (or none was tried).
  const std::string& LastWriteProblem() const { return lastWriteProblem_; }
  // How many times the store has been written to its folder: a host that keeps the folder
  // somewhere else too (the browser's storage) copies it when this changes.
  std::uint64_t WriteCount() const { return writeCount_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const StoredValues& Values() const { return values_; }

 private:
  void LoadReadable(const PreferenceText& current, const std::filesystem::path& main,
                    const std::filesystem::path& backup);
  std::string WriteAtomically(const std::string& text);
  // False, reported once per key, when the value may not be kept under the key.
  bool MayHold(std::string_view key, StoredKind kind, double value, std::string_view valueText);

  std::filesystem::path folder_;
  StoredKeyRules rules_;
  StoredValues values_;
  bool dirty_ = false;
  bool writeFailureReported_ = false;
  // prefs.json on disk is a sound file that may become the last good copy.
  bool mainIsSound_ = false;
  std::set<std::string, std::less<>> refusalReported_;
  std::string lastWriteProblem_;
  std::uint64_t writeCount_ = 0;
};

}  // namespace engine
