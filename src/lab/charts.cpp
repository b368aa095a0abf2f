#include "lab/charts.h"

#include <unistd.h>

#include <vector>

#include "files/regular_file.h"
#include "files/whole_file.h"
#include "lab/process_pool.h"

namespace lab {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCharts[] = {"pacing.png", "quiet.png", "depth-pays.png"};
constexpr std::size_t kMaxChartBytes = std::size_t{64} << 20;

// A folder of its own in the results folder for matplotlib to draw in, gone with this object.
class Easel {
 public:
  explicit Easel(const fs::path& resultsFolder) {
    std::string pattern = (resultsFolder / ".charts-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~Easel() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Easel(const Easel&) = delete;
  Easel& operator=(const Easel&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The last line the child said, for its failure's message.
std::string LastLineOf(const fs::path& output) {
  std::string text = files::ReadRegularFile(output, 1 << 20).text.value_or("");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const auto lastLine = text.rfind('\n');
  return text.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
}

}  // namespace

std::string DrawCharts(const fs::path& resultsFolder, const fs::path& filesFolder) {
  const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : nullptr;
  if (!python) return "charts: /usr/bin/python3 is missing (scripts/setup lab installs it)";
  // matplotlib draws in a scratch folder; each picture then goes into charts/ by the rule of every
  // file the lab writes: a regular file, whole or not at all (files/whole_file.h).
  const Easel easel(resultsFolder);
  if (easel.Path().empty()) return "charts: cannot make a folder to draw them in inside " + resultsFolder.string();
  const fs::path output = easel.Path() / "charts.txt";
  const ChildOutcome outcome = RunChild(
      {{python, (filesFolder / "charts.py").string(), resultsFolder.string(), easel.Path().string()}, output, 300.0});
  if (!outcome.Succeeded()) {
    const std::string said = LastLineOf(output);
    return "charts: " + outcome.Text() + (said.empty() ? "" : ": " + said);
  }
  for (const char* chart : kCharts) {
    const files::RegularFileText drawn = files::ReadRegularFile(easel.Path() / chart, kMaxChartBytes);
    if (!drawn.text) return std::string("charts: ") + chart + " " + drawn.problem;
    const fs::path target = resultsFolder / "charts" / chart;
    if (std::string problem = files::WriteWholeFile(target, *drawn.text); !problem.empty())
      return "charts: " + target.string() + " " + problem;
  }
  return {};
}

}  // namespace lab
