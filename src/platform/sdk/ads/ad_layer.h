#pragma once
// The ad network's part of the screen, as ordinary screen canvases in the scene: the banner strip
// while a banner is up, and the full-screen house ad while one shows. Presses reach them through
// the engine's hit test like any button, so every host and bot gets them alike: a tap on the
// banner opens its house ad; a tap anywhere on the house ad closes it, and while it is up its
// canvas takes every press, so the game under it hears none.
//
// The layer mirrors the ad network each frame (after the frame's own work, before drawing). The
// game names what its house ads say and show (its look); the layer owns their layout.
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "sdk/ads/ad_types.h"

namespace sdk::ads {

struct HouseAdLook {
  std::string title;             // the advertised game's name, big on the card
  std::string headline;          // under the title, for interstitials and banner taps
  std::string rewardedHeadline;  // under the title, for rewarded ads
  std::string action;            // the call-to-action button on the card
  std::string bannerText;        // the banner strip's line
  engine::Color heroBall = engine::colors::kWhite;    // the card's picture: a big ball...
  engine::Color accentBall = engine::colors::kWhite;  // ...and a small one beside it
};

class AdLayer : public engine::Component {
 public:
  HouseAdLook look;

  // Parts the layer builds before its first frame (empty refs until then).
  engine::Ref<engine::Canvas> BannerCanvas() const { return bannerCanvas_; }
  engine::Ref<engine::Canvas> HouseAdCanvas() const { return houseAdCanvas_; }
  engine::Ref<engine::Button> CloseButton() const { return closeButton_; }

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct BannerParts {
    engine::Ref<engine::ScreenRect> strip;
    engine::Ref<engine::ScreenRect> badge;
    engine::Ref<engine::TextLabel> badgeText;
    engine::Ref<engine::ScreenRect> line;
    engine::Ref<engine::TextLabel> lineText;
  };

  void BuildBanner();
  void BuildHouseAd();
  void ShowBanner(const std::optional<ShownBanner>& banner);
  void ShowHouseAd(const std::optional<ShownAd>& ad);

  engine::Ref<engine::Canvas> bannerCanvas_;
  engine::Ref<engine::Canvas> houseAdCanvas_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::TextLabel> title_;
  engine::Ref<engine::TextLabel> headline_;
  engine::Ref<engine::TextLabel> action_;
  engine::Ref<engine::Image> heroBall_;
  engine::Ref<engine::Image> accentBall_;
  BannerParts banner_;
};

}  // namespace sdk::ads
