#include "services/service_advertisement.h"

#include "engine/engine.h"
#include "framework/core/singleton_scene.h"
#include "services/ad_interstitial.h"

namespace vesk::framework::core {

ServiceAdvertisement::~ServiceAdvertisement() {
  if (_namedScene && SingletonScene::Get() == _namedScene) SingletonScene::Set(nullptr);
}

void ServiceAdvertisement::OnCreated() {
  // Whoever owns the engine names the scene to look in; where nobody did (a test that builds
  // the game scene alone), the service's own scene is the one, until the service goes away.
  if (!SingletonScene::Get()) {
    _namedScene = &scene();
    SingletonScene::Set(_namedScene);
  }
  if (ServiceAdvertisement* instance = Instance()) instance->Initialize();
}

void ServiceAdvertisement::ShowInter() {
  AdInterstitial* interstitial = adInterstitial.Get();
  if (interstitial && interstitial->ShowInter()) engine().GetTime().SetTimeScale(0.0f);
}

}  // namespace vesk::framework::core
