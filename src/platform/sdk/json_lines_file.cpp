#include "sdk/json_lines_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace sdk {

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::error_code error;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) {
    ReportFailure("cannot open it for appending");
    return false;
  }
  out << text << '\n';
  out.flush();
  if (!out) {
    ReportFailure("the write failed");
    return false;
  }
  failing_ = false;
  return true;
}

void JsonLinesFile::ReportFailure(const std::string& reason) {
  if (failing_) return;
  failing_ = true;
  engine::Log::Error("SDK event file " + path_.string() + ": " + reason + "; events are not recorded");
}

}  // namespace sdk
