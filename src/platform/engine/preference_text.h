#pragma once
// The text form of the preference store, as kept in prefs.json:
//   {"checksum": "fnv1a64:...", "floats": {"Income": 1.2000000476837158}, "ints": {"Level": 3}, "version": 1}
// The checksum covers the two value objects, so a file that was edited or damaged in place is
// told apart from one this game wrote. Files from before the checksum (no "checksum" member) load
// as they are.
//
// Reading never throws and never trusts the text: it answers the values it could use and, for
// everything else, one short problem text each ("\"Level\" is outside 1 to 2147483647").
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stored_key_rule.h"

namespace engine {

inline constexpr int kPreferenceFormatVersion = 1;
// A save holds a few dozen keys; anything this large was not written by the game.
inline constexpr std::size_t kMaxPreferenceFileBytes = 1u << 20;

struct StoredValues {
  std::map<std::string, std::int32_t, std::less<>> ints;
  std::map<std::string, float, std::less<>> floats;

  bool operator==(const StoredValues&) const = default;
};

struct PreferenceText {
  // False when nothing of the text can be used (not JSON, not our layout); values is then empty.
  bool readable = false;
  // The version the text says it was written by, when it is newer than this game's.
  std::optional<std::int64_t> newerVersion;
  StoredValues values;
  // Empty when the text is exactly what this game writes (or wrote before the checksum).
  std::vector<std::string> problems;
  // The checksum says the file was edited or damaged: it does not match, it is not text, or a
  // member this game never writes stands where it may have been renamed.
  bool checksumFailed = false;
  // Values of a file from before the checksum that were read as what they stood for (an amount
  // wrapped round below 0); each says so. Not damage: the game wrote them so.
  std::vector<std::string> repairs;
};

std::string WritePreferenceText(const StoredValues& values);
// Why a value may not be stored under `key` (its rule's kind or range), as loading would say it;
// empty when it may.
std::string UnsoundValue(const StoredKeyRules& rules, std::string_view key, StoredKind kind, double value);
PreferenceText ReadPreferenceText(std::string_view text, const StoredKeyRules& rules);

}  // namespace engine
