#pragma once
// The ad network's pieces of the screen, drawn over the game: the banner strip while a banner
// is loaded, and the full-screen house ad with its close control while one is showing.
#include <vector>

#include <glm/glm.hpp>

#include "gfx/frame_desc.h"
#include "sdk/ads/ad_types.h"

namespace gfx {

// A loaded banner: its size in pixels as the ad network gave it, and its edge of the screen.
struct BannerSlot {
  glm::vec2 sizePixels{0.0f};
  sdk::ads::AdPosition position = sdk::ads::AdPosition::Bottom;
};

// The strip spans the screen's width; its height keeps the banner's proportion.
void AppendBanner(const BannerSlot& banner, glm::vec2 screenSize, std::vector<UiElementDesc>& out);

// The house ad covers the whole screen; a tap anywhere closes it (the host's job).
void AppendHouseAd(const sdk::ads::ShownAd& ad, glm::vec2 screenSize, std::vector<UiElementDesc>& out);

// Where the house ad's close control sits (top-left corner and size, screen pixels).
struct ScreenBox {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
};
ScreenBox HouseAdCloseControl(glm::vec2 screenSize);

}  // namespace gfx
