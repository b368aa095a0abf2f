#pragma once
// Percentiles of a configuration's runs: linear between the two nearest of the sorted values
// (numpy's default). A run that never reached a milestone counts as infinitely late, so the
// percentile of mostly-never is itself never (nullopt).
#include <optional>
#include <vector>

namespace lab {

std::optional<double> Percentile(std::vector<double> values, double fraction);

}  // namespace lab
