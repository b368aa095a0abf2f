#include "sdk/social/social_sdk.h"

#include <memory>
#include <mutex>
#include <utility>

namespace sdk::social {
namespace {

struct Shared {
  std::mutex mutex;
  std::shared_ptr<SocialClient> client = std::make_shared<SocialClient>(SocialOptions{});
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

// A callback of the client may call back in here, so the lock is never held while the client works.
std::shared_ptr<SocialClient> Client() {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  return shared.client;
}

}  // namespace

void Configure(SocialOptions options) {
  auto replacement = std::make_shared<SocialClient>(std::move(options));
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  shared.client.swap(replacement);
  // The old client is released after the lock, in replacement's destructor.
}

void Initialize(SocialClient::InitCallback onInitComplete, SocialClient::HideCallback onHideApp) {
  Client()->Initialize(std::move(onInitComplete), std::move(onHideApp));
}

bool IsInitialized() { return Client()->IsInitialized(); }
void ActivateApp() { Client()->ActivateApp(); }
void RaiseGameShown(bool isGameShown) { Client()->RaiseGameShown(isGameShown); }

}  // namespace sdk::social
