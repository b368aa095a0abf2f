/*
 * Simulates a social network's start-up, activation event and hide notice. Initialize and
 * RaiseGameShown only queue work on Tasks(), so their callbacks run when that queue is advanced,
 * while ActivateApp writes its line at once. The mutex guards the in-flight mark, the hide
 * callback and the file.
 */
#include "sdk/social/social_client.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "sdk/task_queue.h"
#include "sdk/utc_time.h"

namespace sdk::social {

SocialClient::SocialClient(SocialOptions options) : options_(std::move(options)) {
  if (!options_.dataDir.empty()) file_.emplace(options_.dataDir / kFileName);
}

SocialClient::~SocialClient() = default;

void SocialClient::Initialize(InitCallback onInitComplete, HideCallback onHideApp) {
  {
    std::lock_guard lock(mutex_);
    if (initializing_) {
      engine::Log::Warning("Social network: an initialisation is already in flight; this one is ignored");
      return;
    }
    initializing_ = true;
    // Takes effect before initialisation completes; an ignored call leaves the earlier callback in
    // place.
    onHide_ = std::move(onHideApp);
  }
  Tasks().PostAfter(options_.initDelay, [this, alive = std::weak_ptr<bool>(alive_), onInitComplete = std::move(onInitComplete)] {
    if (alive.lock()) CompleteInitialization(onInitComplete);
  });
}

void SocialClient::CompleteInitialization(const InitCallback& onInitComplete) {
  if (options_.initFails) {
    engine::Log::Warning("Social network: initialisation failed (the stand-in is set to fail)");
  } else {
    initialized_.store(true);
  }
  {
    std::lock_guard lock(mutex_);
    initializing_ = false;
  }
  // Called last and unlocked: the callback already sees the final IsInitialized() and may call
  // Initialize again without being refused.
  if (onInitComplete) onInitComplete();
}

void SocialClient::ActivateApp() {
  if (!IsInitialized()) {
    engine::Log::Warning("Social network: app activation before initialisation; not sent");
    return;
  }
  // Held through the append, because JsonLinesFile does no locking itself.
  std::lock_guard lock(mutex_);
  if (!file_) {
    engine::Log::Warning("Social network: no data directory; app activation not recorded");
    return;
  }
  nlohmann::ordered_json line;
  line["time"] = UtcTimestampNow();
  line["event"] = "activate_app";
  file_->Append(line);
}

void SocialClient::RaiseGameShown(bool isGameShown) {
  Tasks().Post([this, alive = std::weak_ptr<bool>(alive_), isGameShown] {
    if (!alive.lock()) return;
    HideCallback onHide;
    {
      std::lock_guard lock(mutex_);
      // Copied so that it runs without the non-recursive mutex and may call back into the client.
      // The callback used is the one set when the task runs, not when it was posted.
      onHide = onHide_;
    }
    if (onHide) onHide(isGameShown);
  });
}

}  // namespace sdk::social
