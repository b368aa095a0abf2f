#include "program/bots/player_bot.h"

#include <cstddef>
#include <optional>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/ui_hit_test.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "sdk/ads/ad_network.h"
#include "ui/ui_settings.h"

namespace program {
namespace {

constexpr double kTapEverySeconds = 0.2;     // as the tapper: the fast stream all the time
constexpr double kPressEverySeconds = 0.25;  // a finger's pace; the shop shows each press's result first
constexpr std::size_t kRopesPerPlay = 15;    // sells after this many tears even below the ball cap
constexpr double kSettingsOpenAt = 20.0;     // game seconds: the settings panel is opened once...
constexpr double kSettingsOpenFor = 2.0;     // ...and closed this much later
constexpr double kAdWatchSeconds = 5.0;      // real seconds an interstitial stays up before the tap
constexpr double kDue = 1e-9;                // sums of frame times land a hair short of round figures

// The button's centre on the screen when a press there would reach it (it is shown, enabled,
// interactable and nothing lies over it), else nothing.
std::optional<glm::vec2> PressPoint(const engine::Engine& engine, const engine::Button* button) {
  if (!button || !button->interactable || !button->IsActiveAndEnabled()) return std::nullopt;
  const engine::Canvas* canvas = engine::CanvasOf(button->gameObject());
  const glm::vec2 screen = engine.ScreenSize();
  if (!canvas || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
  const glm::vec2 canvasSize = engine::CanvasSizeFor(*canvas, screen);
  const glm::vec2 point = engine::CanvasRectOf(button->gameObject(), canvasSize).Center() * (screen / canvasSize);
  if (engine::ButtonAt(button->scene(), point, screen) != button) return std::nullopt;
  return point;
}

class PlayerBot : public Bot {
 public:
  void BeforeTick(engine::Engine& engine, std::uint64_t) override {
    if (WatchingAd(engine)) return;
    const double now = engine.GetTime().TimeSeconds();
    if (const UiSettings* shop = engine.GetScene().FindObjectOfType<UiSettings>()) {
      NoteSales(*shop);
      if (now + kDue >= nextPress_ && PressNext(engine, *shop, now)) nextPress_ = now + kPressEverySeconds;
    }
    if (now + kDue >= nextTap_) {
      nextTap_ = now + kTapEverySeconds;
      const glm::vec2 screen = engine.ScreenSize();
      engine.Touch().QueuePress({screen.x * 0.5f, screen.y * 0.55f});  // the shaft, clear of the buttons
    }
  }

 private:
  enum class SettingsVisit { NotYet, Open, Done };

  // While the house ad is up the bot only watches it, then taps it away.
  bool WatchingAd(engine::Engine& engine) {
    if (!sdk::ads::AdNetwork::ShowingAd()) {
      adSince_.reset();
      return false;
    }
    const double real = engine.GetTime().RealTime();
    if (!adSince_) adSince_ = real;
    if (real - *adSince_ + kDue >= kAdWatchSeconds) {
      sdk::ads::AdNetwork::CloseShowingAd();
      adSince_.reset();
    }
    return true;
  }

  void NoteSales(const UiSettings& shop) {
    if (shop.Sales() == salesSeen_) return;
    salesSeen_ = shop.Sales();
    if (const vesk::game::PlayerManager* manager = shop.playerManager.Get()) cutsAtSale_ = manager->CutRopeIds().size();
  }

  // At most one press at a time: the settings visit, else a sale, a ball kind, an income upgrade.
  bool PressNext(engine::Engine& engine, const UiSettings& shop, double now) {
    if (settings_ == SettingsVisit::NotYet && now + kDue >= kSettingsOpenAt) {
      if (!Press(engine, shop.settingsButton.Get())) return false;
      settings_ = SettingsVisit::Open;
      settingsOpenedAt_ = now;
      engine::Log::Info("Player bot: opens the settings panel");
      return true;
    }
    if (settings_ == SettingsVisit::Open) {
      if (now + kDue < settingsOpenedAt_ + kSettingsOpenFor || !Press(engine, shop.closeSettingsButton.Get())) return false;
      settings_ = SettingsVisit::Done;
      engine::Log::Info("Player bot: closes the settings panel");
      return true;
    }
    if (WantsToSell(shop) && Press(engine, shop.sellButton.Get())) return true;
    return Press(engine, shop.buyBallButton.Get()) || Press(engine, shop.incomeUpgradeButton.Get());
  }

  bool WantsToSell(const UiSettings& shop) const {
    const BallSpawner* spawner = shop.ballSpawner.Get();
    const vesk::game::PlayerManager* manager = shop.playerManager.Get();
    if (!spawner || !manager) return false;
    return spawner->sellButtonAnimation || manager->CutRopeIds().size() >= cutsAtSale_ + kRopesPerPlay;
  }

  static bool Press(engine::Engine& engine, const engine::Button* button) {
    const std::optional<glm::vec2> point = PressPoint(engine, button);
    if (point) engine.Touch().QueuePress(*point);
    return point.has_value();
  }

  double nextTap_ = 0.0;
  double nextPress_ = 0.0;
  std::optional<double> adSince_;
  int salesSeen_ = 0;
  std::size_t cutsAtSale_ = 0;
  SettingsVisit settings_ = SettingsVisit::NotYet;
  double settingsOpenedAt_ = 0.0;
};

}  // namespace

std::unique_ptr<Bot> MakePlayerBot() { return std::make_unique<PlayerBot>(); }

}  // namespace program
