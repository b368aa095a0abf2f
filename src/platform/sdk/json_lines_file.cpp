#include "sdk/json_lines_file.h"

#include "engine/log.h"

namespace sdk {

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const engine::LineFile::Result result = file_.Append(text);
  if (!result.written) {
    if (lost_++ == 0)
      engine::Log::Error("SDK event file " + Path().string() + ": " + result.problem + "; events are not recorded");
    return false;
  }
  if (lost_ > 0)
    engine::Log::Info("SDK event file " + Path().string() + ": recording again; " + std::to_string(lost_) +
                      " events were not recorded");
  lost_ = 0;
  return true;
}

}  // namespace sdk
