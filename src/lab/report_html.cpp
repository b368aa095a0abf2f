/*
 * Builds the report page by text substitution. The template is read first, each library is wrapped
 * in its own script element, and the sweep's rows become one JSON object; both are escaped for a
 * script element before they go in at the template's marks. Writing comes last, so an unreadable
 * library or a lacking mark ends the work with a problem in words and nothing written.
 */
#include "lab/report_html.h"

#include <nlohmann/json.hpp>

#include "files/regular_file.h"
#include "files/whole_file.h"

namespace lab {
namespace {

constexpr std::size_t kMaxLibraryBytes = 16 << 20;

// Text placed inside a <script> element: nothing in it may close the element. In JSON every "</"
// can become "<\/" (inside a string the two mean the same); in the libraries' code only a
// closing tag's "</script" is touched, which there stands inside a string if anywhere.
std::string Escaped(const std::string& text, const std::string& mark) {
  std::string escaped;
  escaped.reserve(text.size());
  std::size_t from = 0;
  // The first character of the mark is copied and a backslash put after it: "a</b" becomes
  // "a<\/b". The search resumes one character past the find, so the rest of the mark is copied
  // with the next piece.
  for (std::size_t at; (at = text.find(mark, from)) != std::string::npos; from = at + 1) {
    escaped.append(text, from, at + 1 - from);
    escaped.push_back('\\');
  }
  escaped.append(text, from, std::string::npos);
  return escaped;
}
std::string LibraryInScript(const std::string& code) { return Escaped(code, "</script"); }
std::string JsonInScript(const std::string& json) { return Escaped(json, "</"); }

// Fills the first mark only, and tells by false that the text has none and is unchanged.
bool Replace(std::string& ioText, const std::string& mark, const std::string& with) {
  const auto at = ioText.find(mark);
  if (at == std::string::npos) return false;
  ioText.replace(at, mark.size(), with);
  return true;
}

nlohmann::json Records(const std::vector<Row>& rows, const std::vector<std::string>& numeric) {
  nlohmann::json records = nlohmann::json::array();
  for (const Row& row : rows) {
    nlohmann::json record = nlohmann::json::object();
    for (const auto& [column, text] : row) {
      const bool number = std::find(numeric.begin(), numeric.end(), column) != numeric.end();
      // A numeric column goes in as a JSON number, and as 0 where its text does not parse. A cell
      // the row lacks stays out of the record, so a percentile that could not be given is absent
      // rather than 0.
      if (number) {
        record[column] = NumberOf(text).value_or(0.0);
      } else {
        record[column] = text;
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::string WriteReportHtml(const Sweep& sweep, const std::vector<Row>& curves, const std::vector<Row>& milestones,
                            const std::filesystem::path& path, const std::filesystem::path& filesFolder) {
  std::string page;
  std::string libraries;
  for (const char* name : {"report_template.html", "vega.min.js", "vega-lite.min.js", "vega-embed.min.js"}) {
    const files::RegularFileText file = files::ReadRegularFile(filesFolder / name, kMaxLibraryBytes);
    if (!file.text)
      return (filesFolder / name).string() + " " + file.problem +
             " (the report's chart library: scripts/setup lab installs it, the build copies it)";
    // The template leads the list and becomes the page. The libraries keep the list's order, since
    // vega-embed builds on the two before it.
    if (page.empty()) {
      page = *file.text;
    } else {
      libraries.append("<script>").append(LibraryInScript(*file.text)).append("</script>\n");
    }
  }
  nlohmann::json configurations = nlohmann::json::array();
  for (const Configuration& c : sweep.configurations)
    configurations.push_back({{"configuration", c.index}, {"label", c.Label()}});
  const nlohmann::json data{
      {"title", sweep.source.value("name", std::string("Sweep"))},
      {"configurations", configurations},
      {"curves", Records(curves, {"t", "depth", "bestDepth", "cash", "purchases", "tearsPerMinute", "sinceNew"})},
      {"milestones", Records(milestones, {"runs", "reached", "median", "p10", "p90"})},
      {"runs", sweep.runs.size()},
      {"seeds", sweep.seeds.size()},
  };
  if (!Replace(page, "<!--LIBRARIES-->", libraries) || !Replace(page, "/*DATA*/", JsonInScript(data.dump())))
    return (filesFolder / "report_template.html").string() + " lacks its marks";
  return files::WriteWholeFile(path, page);
}

}  // namespace lab
