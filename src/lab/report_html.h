#pragma once
// report.html: one page that opens offline, with its chart library (Vega-Lite, Vega and
// vega-embed, copied from the npm packages the set-up installs) and its data inside it. One line
// per configuration, values on hover: best depth, cash, purchases and tears per minute over play
// time, the seconds since anything new, the longest stretches with nothing new; then the
// milestone table of every configuration.
#include <filesystem>
#include <string>
#include <vector>

#include "lab/csv.h"
#include "lab/sweep.h"

namespace lab {

std::string WriteReportHtml(const Sweep& sweep, const std::vector<Row>& curves, const std::vector<Row>& milestones,
                            const std::filesystem::path& path, const std::filesystem::path& filesFolder);

}  // namespace lab
