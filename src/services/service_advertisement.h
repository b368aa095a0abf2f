#pragma once
// The one access point of the game to its advertising: a singleton component that holds the
// three ad components. At creation it reads its Instance, which marks the service to survive
// scene changes. It lives beside the ad components it drives (the framework below does not know
// them).
#include <string_view>

#include "engine/ref.h"
#include "framework/core/singleton.h"

class AdBanner;
class AdInterstitial;
class AdRewarded;

namespace engine {
class Scene;
}

namespace vesk::framework::core {

class ServiceAdvertisement : public Singleton<ServiceAdvertisement> {
 public:
  static constexpr std::string_view kFullTypeName = "vesk.framework.core.ServiceAdvertisement";

  engine::Ref<AdBanner> adBanner;
  engine::Ref<AdInterstitial> adInterstitial;
  engine::Ref<AdRewarded> adRewarded;

  ~ServiceAdvertisement() override;

  // Shows an interstitial if the interstitial component allows it; the game then stands still
  // (time scale 0) until the interstitial closes.
  void ShowInter();

 protected:
  void OnCreated() override;

 private:
  // The scene this service named for Instance's lookup, when the engine's owner named none.
  engine::Scene* _namedScene = nullptr;
};

}  // namespace vesk::framework::core
