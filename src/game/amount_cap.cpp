/*
 * Holds amounts at the 32-bit limits and mends stored ones that are negative.
 */
#include "game/amount_cap.h"

#include "engine/log.h"
#include "engine/preference_store.h"

namespace vesk::game {

std::int32_t AmountCap::Held(std::int64_t exact) {
  // The sum arrives in 64 bits: 2147483647 + 1 comes in as 2147483648 and is held at 2147483647,
  // and that difference triggers the log line, once per AmountCap for both limits.
  const std::int32_t held = SaturateToInt32(exact);
  if (held != exact && !logged_) {
    logged_ = true;
    engine::Log::Info("The " + what_ + " has reached the 32-bit limit and stays at " + std::to_string(held));
  }
  return held;
}

void RepairWrappedAmount(engine::PreferenceStore& prefs, const char* key) {
  // A missing key is left missing rather than created.
  if (!prefs.HasKey(key)) return;
  const std::int32_t stored = prefs.GetInt(key);
  if (stored >= 0) return;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  engine::Log::Warning(std::string("Stored ") + key + " " + std::to_string(stored) +
                       " is below 0: an amount past the 32-bit maximum, wrapped round; it is read as " +
                       std::to_string(kMax));
  prefs.SetInt(key, kMax);
}

}  // namespace vesk::game
