#include "program/bots/player_bot.h"

#include <cstddef>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "program/game_controls.h"
#include "sdk/ads/ad_network.h"
#include "ui/ui_settings.h"

namespace program {
namespace {

constexpr double kPressEverySeconds = 0.25;  // a finger's pace; the shop shows each press's result first
constexpr std::size_t kRopesPerPlay = 15;    // sells after this many tears even below the ball cap
constexpr double kSettingsOpenAt = 20.0;     // game seconds: the settings panel is opened once...
constexpr double kSettingsOpenFor = 2.0;     // ...and closed this much later
constexpr double kAdWatchSeconds = 5.0;      // real seconds an interstitial stays up before the tap
constexpr double kDue = 1e-9;                // sums of frame times land a hair short of round figures

class PlayerBot : public Bot {
 public:
  void BeforeTick(engine::Engine& engine, std::uint64_t frame) override {
    if (WatchingAd(engine)) return;
    const double now = engine.GetTime().GameSeconds();
    if (const UiSettings* shop = engine.GetScene().FindFirst<UiSettings>()) {
      NoteSales(*shop);
      if (now + kDue >= nextPress_ && PressNext(engine, *shop, now)) nextPress_ = now + kPressEverySeconds;
    }
    tapper_->BeforeTick(engine, frame);
  }

 private:
  enum class SettingsVisit { NotYet, Open, Done };

  // While the house ad is up the bot only watches it, then taps its close control.
  bool WatchingAd(engine::Engine& engine) {
    if (!sdk::ads::AdNetwork::ShowingAd()) {
      adSince_.reset();
      return false;
    }
    const double real = engine.GetTime().RealTime();
    if (!adSince_) adSince_ = real;
    if (real - *adSince_ + kDue >= kAdWatchSeconds && PressButton(engine, HouseAdCloseButton(engine.GetScene())))
      adSince_.reset();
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
      if (!PressButton(engine, shop.settingsButton.Get())) return false;
      settings_ = SettingsVisit::Open;
      settingsOpenedAt_ = now;
      engine::Log::Info("Player bot: opens the settings panel");
      return true;
    }
    if (settings_ == SettingsVisit::Open) {
      if (now + kDue < settingsOpenedAt_ + kSettingsOpenFor || !PressButton(engine, shop.closeSettingsButton.Get())) return false;
      settings_ = SettingsVisit::Done;
      engine::Log::Info("Player bot: closes the settings panel");
      return true;
    }
    if (WantsToSell(shop) && PressButton(engine, shop.sellButton.Get())) return true;
    return PressButton(engine, shop.buyBallButton.Get()) || PressButton(engine, shop.incomeUpgradeButton.Get());
  }

  bool WantsToSell(const UiSettings& shop) const {
    const BallSpawner* spawner = shop.ballSpawner.Get();
    const vesk::game::PlayerManager* manager = shop.playerManager.Get();
    if (!spawner || !manager) return false;
    return spawner->sellButtonAnimation || manager->CutRopeIds().size() >= cutsAtSale_ + kRopesPerPlay;
  }

  std::unique_ptr<Bot> tapper_ = MakeBot("tapper");  // the fast stream all the time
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
