#pragma once
// What one stored key may hold: its kind and its range (both ends included). The preference store
// checks every loaded value against its key's rule; a value of the wrong kind or outside the range
// is reported and left out, so the key reads as absent and its owner's default applies. Keys
// without a rule take any whole number of 32 bits or any finite float. The store refuses to hold a
// value its own loading would reject, so whatever the game writes loads again.
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class StoredKind { Int, Float };

struct StoredKeyRule {
  std::string key;
  StoredKind kind = StoredKind::Int;
  double min = INT32_MIN;
  double max = INT32_MAX;
  // An amount (cash, a price) that stops at the 32-bit maximum. Games from before the save's
  // checksum let such an amount run past the maximum, and it was stored wrapped round below 0:
  // in a file without a checksum that value is read as the maximum it stood for; in any other
  // file a value below 0 is damage like any other value out of range.
  bool wrappedBeforeChecksum = false;

  static StoredKeyRule Int(std::string key, std::int32_t min = INT32_MIN, std::int32_t max = INT32_MAX) {
    return {std::move(key), StoredKind::Int, static_cast<double>(min), static_cast<double>(max)};
  }
  static StoredKeyRule Amount(std::string key) {
    StoredKeyRule rule = Int(std::move(key), 0);
    rule.wrappedBeforeChecksum = true;
    return rule;
  }
  static StoredKeyRule Float(std::string key, float min = -FLT_MAX, float max = FLT_MAX) {
    return {std::move(key), StoredKind::Float, static_cast<double>(min), static_cast<double>(max)};
  }
};

using StoredKeyRules = std::vector<StoredKeyRule>;

}  // namespace engine
