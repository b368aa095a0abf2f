/*
 * Interpolates linearly between the two sorted values around the wanted position: for 10 and 20,
 * fraction 0.1 gives 11.
 */
#include "lab/stats.h"

#include <algorithm>
#include <cmath>

namespace lab {

std::optional<double> Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const double position = fraction * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(std::floor(position));
  const auto high = static_cast<std::size_t>(std::ceil(position));
  // An infinite upper neighbour leaves no finite answer; interpolating could even give NaN.
  if (std::isinf(values[high])) return std::nullopt;
  const double share = position - static_cast<double>(low);
  return values[low] + (values[high] - values[low]) * share;
}

}  // namespace lab
