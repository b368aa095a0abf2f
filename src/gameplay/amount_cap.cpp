/*
 * Narrows an exact 64-bit result to 32 bits for Add and Mul, and logs just the first clipped one.
 */
#include "gameplay/amount_cap.h"

#include "engine/log.h"

namespace vesk::game {

std::int32_t AmountCap::Held(std::int64_t exact) {
  const std::int32_t held = SaturateToInt32(exact);
  if (held != exact && !logged_) {
    logged_ = true;
    engine::Log::Info("The " + what_ + " has reached the 32-bit limit and stays at " +
                      std::to_string(held));
  }
  return held;
}

}  // namespace vesk::game
