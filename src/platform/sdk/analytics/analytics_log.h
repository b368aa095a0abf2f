#pragma once
// The analytics stand-in: every event is one JSON line appended to analytics.jsonl in the data
// directory, with the keys in this order:
//   {"time":"2024-05-01T12:00:00.250Z","kind":"progression","status":"complete","id":"LevelID 00001","value":null}
//   {"time":"2024-05-01T12:00:00.251Z","kind":"design","status":null,"id":"Interstitial:Showed","value":null}
// time: when the event was sent, ISO-8601 UTC with milliseconds. status: "start", "complete" or
// "fail" for progression events, null for design events. value: a design event's float in its
// shortest decimal form (0.2f is written 0.2), or null.
//
// Safe from any thread (ad handlers may send from the ad network's thread). Events sent before
// Initialize are kept, up to kMaxPendingEvents, and written by Initialize with their send time.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/json_lines_file.h"

namespace sdk::analytics {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Far more than a start-up sends before the SDK starts; bounds memory if it never starts.
  static constexpr std::size_t kMaxPendingEvents = 1000;

  // The first call picks the folder; a later call with another folder is logged and ignored.
  void Initialize(const std::filesystem::path& dataDir);
  bool IsInitialized() const;

  void NewProgressionEvent(ProgressionStatus status, std::string_view id);
  void NewDesignEvent(std::string_view id);
  void NewDesignEvent(std::string_view id, float value);

 private:
  void Send(std::string_view kind, nlohmann::ordered_json status, std::string_view id, nlohmann::ordered_json value);

  mutable std::mutex mutex_;
  std::optional<JsonLinesFile> file_;
  std::vector<nlohmann::ordered_json> pending_;
  bool overflowReported_ = false;
};

}  // namespace sdk::analytics
