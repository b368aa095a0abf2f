#pragma once
// The game scene's screen: a portrait screen-space canvas with the top bar (cash, ball count
// value with its spawn-interval ring, settings button), the version label, the shop row above
// the banner (buy the next ball kind, sell, upgrade the income), the hidden settings panel, the
// music source, and the advertising service with its three ad components.
#include "scenes/play_scene.h"

class UiSettings;
namespace vesk::framework::core {
class ServiceAdvertisement;
}

namespace scenes {

struct ShopUi {
  UiSettings* uiSettings = nullptr;
  vesk::framework::core::ServiceAdvertisement* advertising = nullptr;
};

ShopUi BuildShopUi(engine::Scene& scene, const PlayScene& play, const Tuning& tuning = DefaultTuning());

}  // namespace scenes
