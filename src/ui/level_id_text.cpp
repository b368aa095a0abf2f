#include "ui/level_id_text.h"

namespace {

constexpr std::size_t kLevelDigits = 5;

}  // namespace

std::string LevelIdText(std::int32_t level) {
  // Widened first, so the most negative level has a magnitude to print.
  const std::int64_t wide = level;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  if (digits.size() < kLevelDigits) digits.insert(0, kLevelDigits - digits.size(), '0');
  return wide < 0 ? "-" + digits : digits;
}
