#include "program/screenshot_script.h"

#include <algorithm>

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/player_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/stored_keys.h"
#include "program/bots/bot.h"
#include "program/game_controls.h"
#include "rope/scene/simulated_rope.h"
#include "sdk/ads/ad_network.h"
#include "services/ad_interstitial.h"

namespace program {
namespace {

using Stage = ScreenshotScript::Stage;

// A moment that has not come after this many frames (five simulated minutes at 60 Hz) will not.
constexpr std::uint64_t kGiveUpFrames = 5 * 60 * 60;
// After a tear: the halves have begun to fall and the burst is at its brightest.
constexpr std::uint64_t kFramesAfterTear = 8;
// After a click on the settings button or the house ad coming up: animations have settled.
constexpr std::uint64_t kFramesToSettle = 30;
// Game seconds past the interstitial's cool-down before the sale, to spare.
constexpr double kCooldownSpareSeconds = 1.0;
// Mid-play: a rope a few down the stack (stronger, so its warning lasts), with so little of its
// resistance left that the warning shading is at its strongest, and the camera come down to it.
constexpr int kWarningAfterCuts = 2;
// A sale after this many tears, so a good pile flies; the picture a third of a second into the
// flight, when the balls are on their way up and their trails at full length.
constexpr int kSaleAfterCuts = 3;
constexpr std::uint64_t kFramesIntoSale = 10;
// A tall phone: 9:21.
constexpr ShotSize kTallPhone{360, 840};
// A pile at rest: for this many frames, no more than a few balls faster than this (units a
// second): a ball of the slow stream may be falling in, a big pile jitters here and there.
constexpr float kRestingSpeed = 0.5f;
constexpr float kMovingShareAtRest = 0.02f;
constexpr std::uint64_t kRestingFrames = 30;


const vesk::game::PlayerManager* Play(engine::Engine& engine) {
  return engine.GetScene().FindFirst<vesk::game::PlayerManager>();
}

Stage WaitFrames(std::uint64_t frames) {
  return {[frames](engine::Engine&, std::uint64_t spent) { return spent + 1 >= frames; }, {}, {}};
}

Stage WaitFor(std::function<bool(engine::Engine&)> condition) {
  return {[condition = std::move(condition)](engine::Engine& engine, std::uint64_t) { return condition(engine); }, {}, {}};
}

Stage Then(Stage stage, std::function<void(engine::Engine&)> act) {
  stage.act = std::move(act);
  return stage;
}

// The camera has come down to the current rope after the last tear (it stops a rope spacing above it).
bool CameraSettled(engine::Engine& engine, const vesk::game::PlayerManager& play) {
  constexpr float kSettled = 0.05f;
  const engine::Camera* camera = engine.GetScene().MainCamera();
  const rope::SimulatedRope* rope = play.CurrentRope();
  const float restY = rope ? rope->transform().Position().y + vesk::game::PlayerManager::kCameraAboveRope : 0.0f;
  return camera && rope && std::abs(camera->transform().Position().y - restY) < kSettled;
}

bool RopeInWarning(engine::Engine& engine) {
  const vesk::game::PlayerManager* play = Play(engine);
  if (!play || !play->CurrentRope()) return false;
  const std::int32_t left = play->RemainingRopeResistance();
  return play->cutRopeCount >= kWarningAfterCuts && left > 0 && left <= vesk::game::PlayerManager::kFullWarningLeft &&
         CameraSettled(engine, *play);
}

// True from the first frame after a tear that follows the stage's start.
std::function<bool(engine::Engine&)> NextTear() {
  auto seen = std::make_shared<int>(-1);
  return [seen](engine::Engine& engine) {
    const vesk::game::PlayerManager* play = Play(engine);
    const int cuts = play ? play->cutRopeCount : 0;
    if (*seen < 0) *seen = cuts;
    return cuts > *seen;
  };
}

bool SellButtonReady(engine::Engine& engine) {
  const vesk::game::PlayerManager* play = Play(engine);
  const engine::Button* sell = SellButton(engine.GetScene());
  return play && play->canSellBalls && sell && sell->acceptsPresses;
}

bool MaySell(engine::Engine& engine) {
  return SellButtonReady(engine) &&
         engine.GetTime().GameSeconds() >= static_cast<double>(AdInterstitial::interCooldown) + kCooldownSpareSeconds;
}

bool SaleWorthShowing(engine::Engine& engine) {
  const vesk::game::PlayerManager* play = Play(engine);
  return SellButtonReady(engine) && play->cutRopeCount >= kSaleAfterCuts;
}

void Sell(engine::Engine& engine) { PressButton(engine, SellButton(engine.GetScene())); }

BallSpawner* Spawner(engine::Engine& engine) { return engine.GetScene().FindFirst<BallSpawner>(); }

// A play that starts with this ball kind bought.
std::function<void(engine::Engine&)> StartWithKind(std::int32_t kind) {
  return [kind](engine::Engine& engine) {
    engine.Prefs().SetInt(vesk::game::keys::kBallMassId, kind);
    engine.Prefs().SetInt(vesk::game::keys::kBallBuyCount, kind);
  };
}

bool OverTheCap(engine::Engine& engine) {
  const BallSpawner* spawner = Spawner(engine);
  return spawner && spawner->LiveBallCount() > spawner->BallCap();
}

bool AtTheCeiling(engine::Engine& engine) {
  const BallSpawner* spawner = Spawner(engine);
  return spawner && spawner->LiveBallCount() >= spawner->BallCeiling();
}

// The pile has come to rest and the camera to its rope.
Stage Settled() {
  auto still = std::make_shared<std::uint64_t>(0);
  return {[still](engine::Engine& engine, std::uint64_t) {
            const BallSpawner* spawner = Spawner(engine);
            const vesk::game::PlayerManager* play = Play(engine);
            if (!spawner || !play || !CameraSettled(engine, *play)) {
              *still = 0;
              return false;
            }
            int moving = 0;
            for (const engine::Ref<Ball>& ball : spawner->balls)
              if (const Ball* live = ball.Get();
                  live && live->Rigidbody() && glm::length(live->Rigidbody()->Velocity()) > kRestingSpeed)
                ++moving;
            const bool resting = static_cast<float>(moving) <= kMovingShareAtRest * static_cast<float>(spawner->balls.size());
            *still = resting ? *still + 1 : 0;
            return *still >= kRestingFrames;
          },
          {}, {}};
}

// Past the cap, fills the pile to the ceiling at the fast stream's rate, as the slow stream does
// over an hour.
Stage FillToTheCeiling() {
  Stage stage = WaitFor(AtTheCeiling);
  auto due = std::make_shared<double>(0.0);
  stage.each = [due](engine::Engine& engine) {
    BallSpawner* spawner = Spawner(engine);
    const double now = engine.GetTime().GameSeconds();
    if (!spawner || spawner->increaseSpawnSpeed <= 0 || now < *due) return;
    *due = now + 1.0 / spawner->increaseSpawnSpeed;
    spawner->SpawnBall();
  };
  return stage;
}

struct Recipe {
  const char* name;
  bool taps;
  std::function<std::vector<Stage>(std::uint64_t frames)> stages;
  ShotSize size{};
  std::function<void(engine::Engine&)> setUp{};
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"start", false, [](std::uint64_t frames) { return std::vector<Stage>{WaitFrames(frames)}; }},
      {"warning", true,
       [](std::uint64_t frames) { return std::vector<Stage>{WaitFrames(frames), WaitFor(RopeInWarning)}; }},
      {"tear", true,
       [](std::uint64_t frames) {
         return std::vector<Stage>{WaitFrames(frames), WaitFor(NextTear()), WaitFrames(kFramesAfterTear)};
       }},
      {"settings", false,
       [](std::uint64_t frames) {
         return std::vector<Stage>{
             Then(WaitFrames(frames), [](engine::Engine& e) { PressButton(e, SettingsButton(e.GetScene())); }),
             WaitFrames(kFramesToSettle)};
       }},
      {"interstitial", true,
       [](std::uint64_t frames) {
         return std::vector<Stage>{
             WaitFrames(frames), Then(WaitFor(MaySell), Sell),
             WaitFor([](engine::Engine&) { return sdk::ads::AdNetwork::ShowingAd().has_value(); }),
             WaitFrames(kFramesToSettle)};
       }},
      {"sale", true,
       [](std::uint64_t frames) {
         return std::vector<Stage>{WaitFrames(frames), Then(WaitFor(SaleWorthShowing), Sell), WaitFrames(kFramesIntoSale)};
       }},
      {"tall", true,
       [](std::uint64_t frames) { return std::vector<Stage>{WaitFrames(frames), WaitFor(RopeInWarning)}; },
       kTallPhone},
      {"cap", true, [](std::uint64_t frames) { return std::vector<Stage>{WaitFrames(frames), WaitFor(OverTheCap), Settled()}; },
       {}, StartWithKind(BallSpawner::kLastBallKind)},
      {"cap-tall", true,
       [](std::uint64_t frames) { return std::vector<Stage>{WaitFrames(frames), WaitFor(OverTheCap), Settled()}; },
       kTallPhone, StartWithKind(BallSpawner::kLastBallKind)},
      {"ceiling", true,
       [](std::uint64_t frames) {
         return std::vector<Stage>{WaitFrames(frames), WaitFor(OverTheCap), FillToTheCeiling(), Settled()};
       }},
  };
  return recipes;
}

}  // namespace

ScreenshotScript::ScreenshotScript(std::vector<Stage> stages, bool taps, ShotSize size,
                                   std::function<void(engine::Engine&)> setUp)
    : stages_(std::move(stages)), tapper_(taps ? MakeBot("tapper") : nullptr), size_(size), setUp_(std::move(setUp)) {}

ScreenshotScript::~ScreenshotScript() = default;

std::unique_ptr<ScreenshotScript> ScreenshotScript::Make(const std::string& state, std::uint64_t frames) {
  for (const Recipe& recipe : Recipes())
    if (state == recipe.name)
      return std::unique_ptr<ScreenshotScript>(
          new ScreenshotScript(recipe.stages(std::max<std::uint64_t>(frames, 1)), recipe.taps, recipe.size, recipe.setUp));
  return nullptr;
}

std::vector<std::string> ScreenshotScript::StateNames() {
  std::vector<std::string> names;
  for (const Recipe& recipe : Recipes()) names.emplace_back(recipe.name);
  return names;
}

void ScreenshotScript::BeforeTick(engine::Engine& engine, std::uint64_t frame) {
  if (setUp_) {
    setUp_(engine);
    setUp_ = nullptr;
  }
  if (tapper_) tapper_->BeforeTick(engine, frame);
  if (stage_ < stages_.size() && stages_[stage_].each) stages_[stage_].each(engine);
}

void ScreenshotScript::Advance(engine::Engine& engine, std::uint64_t frame) {
  if (stage_ >= stages_.size() || !stages_[stage_].reached(engine, frame - stageStart_)) return;
  if (stages_[stage_].act) stages_[stage_].act(engine);
  ++stage_;
  stageStart_ = frame + 1;  // the next stage counts from the next frame
}

bool ScreenshotScript::ReadyToCapture(engine::Engine& engine, std::uint64_t frame) {
  Advance(engine, frame);
  if (stage_ >= stages_.size()) return true;
  if (frame < kGiveUpFrames) return false;
  engine::Log::Warning("screenshot: the moment did not come in " + std::to_string(kGiveUpFrames) +
                       " frames; taking the picture as it is");
  return true;
}

}  // namespace program
