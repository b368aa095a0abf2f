// The bot of every player profile: taps the play area in bursts or steadily, and presses the
// shop's buttons, the sell button, the settings and the house ad's close as a finger would, each
// press a reaction delay after its reason appeared. Buttons are pressed through the touch queue
// at their place on the screen, so a press goes where a finger's would.
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "program/bots/bot.h"
#include "program/bots/profile.h"
#include "program/game_controls.h"
#include "scenes/play_area.h"
#include "sdk/ads/ad_network.h"
#include "ui/ui_settings.h"

namespace program {
namespace {

constexpr double kDue = 1e-9;  // sums of frame times land a hair short of round figures

class ProfileBot : public Bot {
 public:
  ProfileBot(const ProfileSettings& settings, std::uint32_t seed) : s_(settings), random_(seed) {}

  void BeforeTick(engine::Engine& engine, std::uint64_t) override {
    if (WatchingAd(engine)) return;
    const double now = engine.GetTime().GameSeconds();
    if (const UiSettings* shop = engine.GetScene().FindFirst<UiSettings>()) {
      NoteSales(*shop);
      Press(engine, *shop, now);
    }
    Tap(engine, now);
  }

 private:
  enum class SettingsVisit { NotYet, Open, Done };
  enum class Want { OpenSettings, CloseSettings, Sell, BuyBall, UpgradeIncome };
  struct Pending {
    Want want;
    double at;
  };

  // A draw in [min, max]; no draw for an empty range.
  double Draw(double min, double max) {
    if (!(max > min)) return min;
    return min + (max - min) * static_cast<double>(random_.Value());
  }

  // While the house ad is up the bot only watches it, then taps its close control (with
  // adWatchSeconds 0 it pays the ad no heed). The watch counts in play time: game time stands
  // still under the ad.
  bool WatchingAd(engine::Engine& engine) {
    if (!(s_.adWatchSeconds > 0.0)) return false;
    if (!sdk::ads::AdNetwork::ShowingAd()) {
      adSince_.reset();
      return false;
    }
    const double real = engine.GetTime().RealTime();
    if (!adSince_) {
      adSince_ = real;
      adWatch_ = s_.adWatchSeconds + Draw(s_.reactionMinSeconds, s_.reactionMaxSeconds);
    }
    if (real - *adSince_ + kDue >= adWatch_ && PressButton(engine, HouseAdCloseButton(engine.GetScene()))) adSince_.reset();
    return true;
  }

  void NoteSales(const UiSettings& shop) {
    if (shop.Sales() == salesSeen_) return;
    salesSeen_ = shop.Sales();
    if (const vesk::game::PlayerManager* manager = shop.playerManager.Get()) cutsAtSale_ = manager->TearCount();
    sellAt_.reset();
  }

  void Press(engine::Engine& engine, const UiSettings& shop, double now) {
    if (now + kDue < nextPress_) return;
    if (pending_) {
      if (now + kDue < pending_->at) return;
      const Want want = pending_->want;
      pending_.reset();
      if (PressFor(engine, shop, want, now)) nextPress_ = now + s_.pressEverySeconds;
      return;
    }
    const std::optional<Want> want = Next(engine, shop, now);
    if (!want) return;
    const double reaction = Draw(s_.reactionMinSeconds, s_.reactionMaxSeconds);
    if (reaction > 0.0) {
      pending_ = Pending{*want, now + reaction};
      return;
    }
    if (PressFor(engine, shop, *want, now)) nextPress_ = now + s_.pressEverySeconds;
  }

  // What the bot would press now: the settings visit first, else a sale, a ball kind, an income
  // upgrade; only what can be pressed.
  std::optional<Want> Next(engine::Engine& engine, const UiSettings& shop, double now) {
    const auto pressable = [&](const engine::Ref<engine::Button>& button) {
      return PressPoint(engine, button.Get()).has_value();
    };
    // A panel the bot did not open (a replay it plays on from stopped with it open) hides every
    // other button: closed first.
    if (settings_ != SettingsVisit::Open && pressable(shop.closeSettingsButton)) return Want::CloseSettings;
    if (settings_ == SettingsVisit::NotYet && s_.settingsVisitAtSeconds > 0.0 &&
        now + kDue >= s_.settingsVisitAtSeconds) {
      if (pressable(shop.settingsButton)) return Want::OpenSettings;
      return std::nullopt;
    }
    if (settings_ == SettingsVisit::Open) {
      if (now + kDue >= settingsOpenedAt_ + s_.settingsVisitForSeconds &&
          pressable(shop.closeSettingsButton))
        return Want::CloseSettings;
      return std::nullopt;
    }
    if (WantsToSell(shop, now) && pressable(shop.sellButton)) return Want::Sell;
    if (s_.buysBalls && pressable(shop.buyBallButton)) return Want::BuyBall;
    if (s_.buysIncome && pressable(shop.incomeUpgradeButton) && !(s_.skipsIncomeThatPaysNothing && PaysNothing(shop)))
      return Want::UpgradeIncome;
    return std::nullopt;
  }

  bool PressFor(engine::Engine& engine, const UiSettings& shop, Want want, double now) {
    switch (want) {
      case Want::OpenSettings:
        if (!PressButton(engine, shop.settingsButton.Get())) return false;
        settings_ = SettingsVisit::Open;
        settingsOpenedAt_ = now;
        engine::Log::Info("Player bot: opens the settings panel");
        return true;
      case Want::CloseSettings:
        if (!PressButton(engine, shop.closeSettingsButton.Get())) return false;
        if (settings_ == SettingsVisit::Open) settings_ = SettingsVisit::Done;
        engine::Log::Info("Player bot: closes the settings panel");
        return true;
      case Want::Sell:
        return PressButton(engine, shop.sellButton.Get());
      case Want::BuyBall:
        return PressButton(engine, shop.buyBallButton.Get());
      case Want::UpgradeIncome:
        return PressButton(engine, shop.incomeUpgradeButton.Get());
    }
    return false;
  }

  // A reason to sell (the cap, the ropes, the depth of this play), and its delay over.
  bool WantsToSell(const UiSettings& shop, double now) {
    const BallSpawner* spawner = shop.ballSpawner.Get();
    const vesk::game::PlayerManager* manager = shop.playerManager.Get();
    if (!spawner || !manager) return false;
    const std::int64_t cutsThisPlay = manager->TearCount() - cutsAtSale_;
    const int depthThisPlay = manager->CanMoveHighScore() ? manager->HighestScoreMetres() : manager->CurrentScoreMetres();
    const bool reason = (s_.sellsAtCap && spawner->sellButtonAnimation) ||
                        (s_.sellAfterRopes > 0 && cutsThisPlay >= s_.sellAfterRopes) ||
                        (s_.sellAtDepth > 0 && cutsThisPlay > 0 && depthThisPlay >= s_.sellAtDepth);
    if (!reason) return false;
    if (!sellAt_) sellAt_ = now + Draw(s_.sellDelayMinSeconds, s_.sellDelayMaxSeconds);
    return now + kDue >= *sellAt_;
  }

  // An upgrade after which a ball still pays the same whole income.
  static bool PaysNothing(const UiSettings& shop) {
    const vesk::game::PlayerManager* manager = shop.playerManager.Get();
    if (!manager) return false;
    const float now = manager->income;
    const float after = now + shop.NextIncomeIncrease();
    return std::trunc(after) == std::trunc(now);
  }

  void Tap(engine::Engine& engine, double now) {
    if (!(s_.tapEverySeconds > 0.0) || now + kDue < nextTap_) return;
    nextTap_ = now + s_.tapEverySeconds;
    if (s_.burstTaps > 0 && ++tapsInBurst_ >= s_.burstTaps) {
      tapsInBurst_ = 0;
      nextTap_ += Draw(s_.burstPauseMinSeconds, s_.burstPauseMaxSeconds);
    }
    engine.Touch().QueuePress(scenes::PlayAreaPoint(engine.ScreenSize()));
  }

  ProfileSettings s_;
  engine::Random random_;
  double nextTap_ = 0.0;
  int tapsInBurst_ = 0;
  double nextPress_ = 0.0;
  std::optional<Pending> pending_;
  std::optional<double> adSince_;
  double adWatch_ = 0.0;
  std::optional<double> sellAt_;
  int salesSeen_ = 0;
  std::int64_t cutsAtSale_ = 0;
  SettingsVisit settings_ = SettingsVisit::NotYet;
  double settingsOpenedAt_ = 0.0;
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const ProfileSettings& settings, std::uint32_t seed) {
  return std::make_unique<ProfileBot>(settings, seed);
}

std::unique_ptr<Bot> MakeBot(const std::string& name) {
  const Profile* profile = FindDefaultProfile(name);
  return profile ? MakeBot(profile->settings, 1) : nullptr;
}

std::vector<std::string> BotNames() { return ProfileNames(); }

}  // namespace program
