#pragma once
// The social network stand-in. Initialisation completes from the SDK task queue after a short
// delay, successfully or (when set to fail) not; the completion callback is called either way.
// ActivateApp appends {"time":"<ISO-8601 UTC>","event":"activate_app"} to social.jsonl in the
// data directory. The app-hidden callback is raised, also from the queue, whenever the network's
// own screen hides or shows the game (RaiseGameShown).
//
// Wrap callbacks with sdk::ThroughQueue to run them on the main thread.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "sdk/json_lines_file.h"

namespace sdk::social {

struct SocialOptions {
  std::filesystem::path dataDir;  // empty: activations are logged as not recorded
  // A network hand-shake's worth, on the task queue's clock; the game must not wait for it.
  std::chrono::milliseconds initDelay{100};
  bool initFails = false;
};

class SocialClient {
 public:
  static constexpr const char* kFileName = "social.jsonl";

  using InitCallback = std::function<void()>;
  using HideCallback = std::function<void(bool isGameShown)>;

  explicit SocialClient(SocialOptions options);
  ~SocialClient();
  SocialClient(const SocialClient&) = delete;
  SocialClient& operator=(const SocialClient&) = delete;

  // One initialisation at a time: a call while one is in flight is logged and ignored. A
  // completed one (successful or not) may be followed by another.
  void Initialize(InitCallback onInitComplete, HideCallback onHideApp);
  // True once an initialisation has completed successfully.
  bool IsInitialized() const { return initialized_.load(); }
  // Before initialisation the event is logged as not sent and not recorded.
  void ActivateApp();

  // The network's own screen hid (false) or showed (true) the game.
  void RaiseGameShown(bool isGameShown);

 private:
  void CompleteInitialization(const InitCallback& onInitComplete);

  const SocialOptions options_;
  std::atomic<bool> initialized_{false};
  std::mutex mutex_;
  bool initializing_ = false;
  HideCallback onHide_;
  std::optional<JsonLinesFile> file_;
  // Queued tasks hold this weakly: a client replaced while its initialisation waits drops it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::social
