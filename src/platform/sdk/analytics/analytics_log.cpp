/*
 * Turns progression and design events into JSON lines. Both kinds go through Send, which appends
 * to the file once Initialize has opened it and queues the line in memory before that. One mutex
 * covers the file, the queue and the overflow flag.
 */
#include "sdk/analytics/analytics_log.h"

#include <cmath>
#include <string>
#include <utility>

#include "compat/float_chars.h"
#include "engine/log.h"
#include "sdk/utc_time.h"

namespace sdk::analytics {
namespace {

const char* StatusText(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}

// The double whose shortest text equals the float's, so 0.2f lands in the file as 0.2 and not
// as 0.20000000298023224. JSON has no NaN or infinity: those are reported and written as null.
nlohmann::ordered_json FloatValue(std::string_view id, float value) {
  if (!std::isfinite(value)) {
    engine::Log::Warning("Analytics: design event '" + std::string(id) + "' has a value that is not a number; written as null");
    return nullptr;
  }
  char text[32];
  const auto printed = compat::ToChars(text, text + sizeof text, value);
  // The plain widening is only the starting value; parsing the printed text as a double replaces
  // it.
  double widened = static_cast<double>(value);
  compat::FromChars(text, printed.ptr, widened);
  return widened;
}

}  // namespace

void AnalyticsLog::Initialize(const std::filesystem::path& dataDir) {
  std::lock_guard lock(mutex_);
  if (file_) {
    // Paths are compared as written, so another spelling of the same folder also draws the
    // warning.
    if (file_->Path() != dataDir / kFileName) {
      engine::Log::Warning("Analytics: already writing to " + file_->Path().string() + "; initialise with " +
                           dataDir.string() + " ignored");
    }
    return;
  }
  file_.emplace(dataDir / kFileName);
  // Written under the lock, so waiting events land in the file before any event sent after this
  // call.
  for (const nlohmann::ordered_json& line : pending_) file_->Append(line);
  pending_.clear();
}

bool AnalyticsLog::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return file_.has_value();
}

void AnalyticsLog::NewProgressionEvent(ProgressionStatus status, std::string_view id) {
  Send("progression", StatusText(status), id, nullptr);
}

void AnalyticsLog::NewDesignEvent(std::string_view id) { Send("design", nullptr, id, nullptr); }

void AnalyticsLog::NewDesignEvent(std::string_view id, float value) {
  Send("design", nullptr, id, FloatValue(id, value));
}

void AnalyticsLog::Send(std::string_view kind, nlohmann::ordered_json status, std::string_view id,
                        nlohmann::ordered_json value) {
  // The ordered JSON type keeps insertion order, so these assignments fix the order of the keys in
  // the file.
  nlohmann::ordered_json line;
  // Stamped before the lock is taken, so lines from different threads may be slightly out of time
  // order.
  line["time"] = UtcTimestampNow();
  line["kind"] = kind;
  line["status"] = std::move(status);
  line["id"] = id;
  line["value"] = std::move(value);

  std::lock_guard lock(mutex_);
  if (file_) {
    file_->Append(line);
    return;
  }
  // The 1001st waiting event is dropped with a warning, and later ones are dropped silently; the
  // earliest 1000 are kept.
  if (pending_.size() < kMaxPendingEvents) {
    pending_.push_back(std::move(line));
  } else if (!overflowReported_) {
    overflowReported_ = true;
    engine::Log::Warning("Analytics: not initialised and " + std::to_string(kMaxPendingEvents) +
                         " events are waiting; further events are dropped");
  }
}

}  // namespace sdk::analytics
