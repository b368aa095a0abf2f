#include "lab/charts.h"

#include <unistd.h>

#include "engine/regular_file.h"
#include "lab/process_pool.h"

namespace lab {

std::string DrawCharts(const std::filesystem::path& resultsFolder, const std::filesystem::path& filesFolder) {
  const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : nullptr;
  if (!python) return "charts: /usr/bin/python3 is missing (scripts/setup lab installs it)";
  const std::filesystem::path output = resultsFolder / ".charts.txt";
  const ChildOutcome outcome =
      RunChild({{python, (filesFolder / "charts.py").string(), resultsFolder.string()}, output, 300.0});
  const engine::RegularFileText said = engine::ReadRegularFile(output, 1 << 20);
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
  if (outcome.Succeeded()) return {};
  std::string text = said.text.value_or("");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const auto lastLine = text.rfind('\n');
  return "charts: " + outcome.Text() + (text.empty() ? "" : ": " + text.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
}

}  // namespace lab
