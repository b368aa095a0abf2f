#pragma once
// Helpers for tests that meet the SDK stand-ins, which are process-wide: the analytics lines a
// test sent, an ad network that loads at once, and frames until an SDK callback has arrived.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "sdk/ads/ad_network.h"
#include "sdk/analytics/analytics_sdk.h"
#include "sdk/task_queue.h"
#include "support/temp_folder.h"

namespace services_testing {

// The analytics SDK writes to the first folder it is started on, so every test of a binary
// shares one; a capture reads the lines written after it was made.
class AnalyticsCapture {
 public:
  AnalyticsCapture() : start_(ReadAll().size()) {}

  static const std::filesystem::path& Folder() {
    static const test_support::TempFolder folder;
    static const bool started = (sdk::analytics::Initialize(folder.Path()), true);
    (void)started;
    return folder.Path();
  }

  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> all = ReadAll();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(start_, all.size())), all.end()};
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const nlohmann::json& line : Lines()) ids.push_back(line["id"].get<std::string>());
    return ids;
  }

 private:
  static std::vector<nlohmann::json> ReadAll() {
    std::ifstream in(Folder() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);)
      if (!text.empty()) lines.push_back(nlohmann::json::parse(text));
    return lines;
  }

  std::size_t start_;
};

// Loads finish after loadLatency (by default at the next frame) and nothing closes by itself;
// whatever a test leaves on the house ad screen is closed and its events raised before the next
// test, and no SDK task of one test reaches the next.
class AdNetworkScope {
 public:
  explicit AdNetworkScope(bool loadsFail = false) : AdNetworkScope(std::chrono::milliseconds{0}, loadsFail) {}
  explicit AdNetworkScope(std::chrono::milliseconds loadLatency, bool loadsFail = false) {
    sdk::Tasks().Clear();
    sdk::ads::AdNetwork::Configure({.loadLatency = loadLatency, .loadsFail = loadsFail});
  }
  ~AdNetworkScope() {
    sdk::ads::AdNetwork::CloseShowingAd();
    sdk::ads::AdNetwork::RaiseDueEvents();
    sdk::ads::AdNetwork::Configure({});
    sdk::Tasks().Clear();
  }
  AdNetworkScope(const AdNetworkScope&) = delete;
  AdNetworkScope& operator=(const AdNetworkScope&) = delete;
};

// Ticks the engine (1/60 s frames, which also advance the SDK task queue) until the condition
// holds; false after `limit` of simulated time.
template <class Condition>
bool TickUntil(engine::Engine& engine, Condition condition, std::chrono::milliseconds limit = std::chrono::seconds{5}) {
  const double until = engine.GetTime().RealTime() + std::chrono::duration<double>(limit).count();
  while (!condition()) {
    if (engine.GetTime().RealTime() >= until) return false;
    engine.Tick(1.0 / 60.0);
  }
  return true;
}

// Raises every ad event due by now and lets a frame take them in.
inline void DeliverAdEvents(engine::Engine& engine) {
  sdk::ads::AdNetwork::RaiseDueEvents();
  engine.Tick(0.0);
}

}  // namespace services_testing
