#pragma once
// The PNG charts of a results folder (charts/pacing.png, charts/quiet.png, charts/depth-pays.png),
// drawn by matplotlib from curves.csv and milestones.csv (charts.py beside the lab's program, run by
// Debian's python3).
#include <filesystem>
#include <string>

namespace lab {

std::string DrawCharts(const std::filesystem::path& resultsFolder, const std::filesystem::path& filesFolder);

}  // namespace lab
