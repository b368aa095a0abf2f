/*
 * Runs the ball stream as a routine that waits one interval, tries to make a ball and waits again,
 * while OnFrame rewrites the speeds behind it from the last finger press and the number of live
 * balls. A second routine raises totalBallCountValue at the same pace. The stream and the
 * returning balls both go through MakeBall, which adds to the balls list; the live count, the cash
 * value and the sale are worked out from that list. A sale empties it and restarts the stream.
 */
#include "gameplay/ball_spawner.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/utility/wrapping_int32.h"
#include "gameplay/amount_cap.h"
#include "gameplay/ball.h"
#include "gameplay/play_hand_over.h"
#include "gameplay/sound_manager.h"
#include "gameplay/stored_keys.h"

using vesk::framework::utility::WrappingAdd;
using vesk::framework::utility::WrappingMul;
using vesk::framework::utility::TruncateToInt32;


namespace {

// A stream set to 0 balls per second (or below) checks again this often instead of dividing by 0.
constexpr float kStoppedStreamRecheckSeconds = 0.25f;
constexpr int kCapBase = 320;
constexpr int kCapPerLevel = 10;
constexpr int kCeilingInCaps = 2;

}  // namespace

void BallSpawner::OnActivated() { engine().Touch().onFingerDown.Add(this, &BallSpawner::OnFingerDown); }

void BallSpawner::OnDeactivated() { engine().Touch().onFingerDown.Remove(this, &BallSpawner::OnFingerDown); }

void BallSpawner::OnFirstFrame() {
  SetBallId();
  // Taken before OnFrame overwrites spawnSpeed; RestartStream goes back to it.
  _firstSpawnSpeed = spawnSpeed;
  _spawnRoutine = StartRoutine(SpawnConstantBall());
  _cutRopeCount = 0;
  _canCutRope = true;
}

bool BallSpawner::StartRopeCut() {
  if (_cutRopeCount != 0) return false;
  _cutRopeCount = 1;
  return true;
}

// Without a manager, ball kind 0 is level 1, so the cap is 1 * 10 + 320 = 330 and the ceiling
// twice that, 660.
int BallSpawner::BallCap() const {
  const PlayHandOver* manager = playerManager.Get();
  const int level = manager ? manager->GetBallId() : WrappingAdd(ballMassId, 1);
  return WrappingAdd(WrappingMul(level, kCapPerLevel), kCapBase);
}

int BallSpawner::BallCeiling() const { return WrappingMul(BallCap(), kCeilingInCaps); }

// The report is armed again only at or below the cap, not just under the ceiling. With a cap of
// 330 it goes out at 660, stays quiet while the count wavers between 600 and 660, and can come
// again after a fall to 330.
bool BallSpawner::AtBallCeiling() {
  const int live = LiveBallCount();
  if (live <= BallCap()) _ceilingReported = false;
  if (live < BallCeiling()) return false;
  if (!_ceilingReported) {
    engine::Log::Info("BallSpawner: " + std::to_string(live) + " live balls, twice the ball cap; no more until a sale");
    engine().PlayEvents().Send("streamStopped", {{"balls", std::int64_t{live}}});
  }
  _ceilingReported = true;
  return true;
}

bool BallSpawner::StreamStands() const { return streamHeld || LiveBallCount() >= BallCeiling(); }

int BallSpawner::LiveBallCount() const {
  return static_cast<int>(std::count_if(balls.begin(), balls.end(), [](const auto& b) { return static_cast<bool>(b); }));
}

void BallSpawner::OnFrame() {
  _fingerDownTime += engine().GetTime().FrameDelta();
  // OnFingerDown sets this clock back to 0, so quick taps keep the stream fast; a pause longer
  // than fingerResetTime returns it to the default speed.
  if (_fingerDownTime > fingerResetTime) {
    _onFingerDown = false;
    _fingerDownTime = 0.0f;
    DecreaseBallSpeed();
  } else if (_onFingerDown) {
    IncreaseBallSpeed();
  } else {
    DecreaseBallSpeed();
  }
  CheckBallSellCount();
  // Has to come after the branches above, which set the speeds every frame and would undo the slow
  // ones.
  if (LiveBallCount() > BallCap()) {
    DropSpeedToZero();
    // sellButtonAnimation also marks the event as sent, so it is not repeated until the flag is
    // cleared.
    if (!sellButtonAnimation) engine().PlayEvents().Send("cap", {{"balls", std::int64_t{LiveBallCount()}}});
    sellButtonAnimation = true;
  }
}

void BallSpawner::OnFingerDown(const input::Finger&) {
  _onFingerDown = true;
  _fingerDownTime = 0.0f;
}

void BallSpawner::IncreaseBallSpeed() {
  spawnSpeed = static_cast<float>(increaseSpawnSpeed);
  if (const PlayHandOver* manager = playerManager.Get()) ballDropSpeed = manager->ballClickedSpeed;
}

void BallSpawner::DecreaseBallSpeed() {
  spawnSpeed = static_cast<float>(defaultSpawnSpeed);
  if (const PlayHandOver* manager = playerManager.Get()) ballDropSpeed = manager->ballInitialSpeed;
}

void BallSpawner::DropSpeedToZero() {
  ballDropSpeed = 0.0f;
  spawnSpeed = slowSpawnSpeed;
}

void BallSpawner::CheckBallSellCount() {
  if (PlayHandOver* manager = playerManager.Get())
    manager->canSellBalls = LiveBallCount() >= minBallCountToSell;
}

void BallSpawner::SetBallId() {
  engine::PreferenceStore& prefs = engine().Prefs();
  if (!prefs.HasKey(vesk::game::keys::kBallMassId)) prefs.SetInt(vesk::game::keys::kBallMassId, 0);
  const int stored = prefs.GetInt(vesk::game::keys::kBallMassId);
  // A stored 25 becomes 19 and is written back, so the next start finds a value in range.
  ballMassId = std::clamp(stored, 0, kLastBallKind);
  if (ballMassId != stored) {
    engine::Log::Warning("BallSpawner: stored BallMassId " + std::to_string(stored) + " is outside 0 to " +
                         std::to_string(kLastBallKind) + "; using " + std::to_string(ballMassId));
    prefs.SetInt(vesk::game::keys::kBallMassId, ballMassId);
  }
}

void BallSpawner::SetBallMassId(int id) {
  // The kind picks from lists of one entry per kind: one outside them is never taken or stored.
  if (id < 0 || id > kLastBallKind) {
    engine::Log::Warning("BallSpawner: ball kind " + std::to_string(id) + " is outside 0 to " +
                         std::to_string(kLastBallKind) + "; kind " + std::to_string(ballMassId) + " stays");
    return;
  }
  ballMassId = id;
  engine().Prefs().SetInt(vesk::game::keys::kBallMassId, id);
}

float BallSpawner::SpawnInterval() const { return spawnSpeed > 0.0f ? 1.0f / spawnSpeed : kStoppedStreamRecheckSeconds; }

// The interval is fixed when a wait begins, so a change of speed counts from the following wait.
// The speed is tested again afterwards because it may have dropped to 0 meanwhile.
engine::Routine BallSpawner::SpawnConstantBall() {
  for (;;) {
    co_yield engine::WaitSeconds{SpawnInterval()};
    if (spawnSpeed > 0.0f) SpawnBall();
  }
}

void BallSpawner::RestartStream() {
  // The old routine has to stop first, or two streams would pour at once.
  if (_spawnRoutine) StopRoutine(_spawnRoutine);
  if (_firstSpawnSpeed > 0.0f) spawnSpeed = _firstSpawnSpeed;
  _spawnRoutine = StartRoutine(SpawnConstantBall());
}

// The list must not be empty, since listSize - 1 would wrap; MakeBall checks that first. Kind 7 in
// a list of five takes index 4, and the lists share a single warning.
std::size_t BallSpawner::KindIndex(std::int32_t kind, std::size_t listSize, const char* listName) {
  const auto index = static_cast<std::size_t>(std::max(kind, 0));
  if (index < listSize) return index;
  if (!_kindWarned)
    engine::Log::Warning(std::string("BallSpawner: ball kind ") + std::to_string(kind) + " has no entry in " +
                         listName + "; using the last one");
  _kindWarned = true;
  return listSize - 1;
}

bool BallSpawner::MakeBall(std::int32_t kind) {
  PlayHandOver* manager = playerManager.Get();
  // AtBallCeiling comes last because it can log and send an event: it is asked only when nothing
  // else stops the ball.
  if (!manager || !manager->canSpawnBalls || !ballTemplate || AtBallCeiling()) return false;
  const glm::vec3 center = spawnPoint ? spawnPoint->Position() : transform().Position();
  const float x = engine().GetRandom().Range(center.x - offset, center.x + offset);
  Ball& ball = scene().CreateFrom(ballTemplate, {x, center.y, 0.0f}, transform().Rotation());
  ball.force = ballDropSpeed;
  ball.kind = kind;
  if (physics::RigidBody* body = ball.Rigidbody())
    body->SetMass(ballMassAdder + static_cast<float>(WrappingAdd(kind, 1)));
  if (!materials.empty())
    if (engine::MeshRenderer* renderer = ball.MeshRenderer())
      renderer->SetMaterial(materials[KindIndex(kind, materials.size(), "materials")]);
  if (!trailMaterials.empty())
    if (engine::TrailRenderer* trail = ball.trailRenderer.Get())
      trail->material = trailMaterials[KindIndex(kind, trailMaterials.size(), "trailMaterials")];
  balls.emplace_back(ball);
  const std::vector<std::int32_t>& values = manager->ballCountIncreaseValues;
  if (!values.empty()) ball.ballValue = values[KindIndex(kind, values.size(), "ballCountIncreaseValues")];
  return true;
}

void BallSpawner::SpawnBall() {
  if (streamHeld || !MakeBall(ballMassId)) return;
  if (SoundManager* sound = soundManager.Get()) sound->PlaySoundClip(SoundManager::SoundType::BallDropSound);
  engine().Haptics().Play(haptics::Preset::SoftImpact);
}

// Bypasses SpawnBall and with it streamHeld, so balls can come back while the stream waits. The
// ceiling and canSpawnBalls still apply.
void BallSpawner::SpawnBallOfKind(std::int32_t kind) { MakeBall(std::clamp(kind, 0, kLastBallKind)); }

void BallSpawner::StartCountingBalls() { _countBallRoutine = StartRoutine(CalculateBallCount()); }

engine::Routine BallSpawner::CalculateBallCount() {
  co_yield engine::WaitSeconds{SpawnInterval()};
  CountBallValue();
}

void BallSpawner::CountBallValue() {
  // The count follows the stream: what does not come bears on no rope.
  if (spawnSpeed > 0.0f && !StreamStands()) UpdateBallCountValue();
  // CalculateBallCount runs once and ends, so the next round is started here and its handle kept
  // for StopCountingBallValue.
  _countBallRoutine = StartRoutine(CalculateBallCount());
}

void BallSpawner::UpdateBallCountValue() { totalBallCountValue = WrappingAdd(totalBallCountValue, WrappingAdd(ballMassId, 1)); }

void BallSpawner::StopCountingBallValue() {
  if (_countBallRoutine) StopRoutine(_countBallRoutine);
}

// Values the balls without selling them: with income 2, three live balls worth 5 each give 3 * (2
// + 5) = 21. SellAllBalls empties the list, so the cash has to be worked out before it.
std::int32_t BallSpawner::CalculateBallToCash() const {
  const PlayHandOver* manager = playerManager.Get();
  const std::int32_t perBall = TruncateToInt32(manager ? manager->income : 0.0f);
  std::int32_t cash = 0;
  for (const engine::Ref<Ball>& ball : balls)
    if (const Ball* live = ball.Get()) cash = vesk::game::SaturatingAdd(cash, vesk::game::SaturatingAdd(perBall, live->ballValue));
  return cash;
}

void BallSpawner::SellAllBalls() {
  if (SoundManager* sound = soundManager.Get()) sound->PlaySoundClip(SoundManager::SoundType::BallSellSound);
  for (const engine::Ref<Ball>& ball : balls)
    if (Ball* live = ball.Get()) {
      if (engine::Transform* point = ballSellPoint.Get()) {
        live->SellBall(*point);
      } else {
        live->SellBall(live->transform());
      }
    }
  totalBallCountValue = 0;
  // Balls in flight leave the list at once, so they no longer count toward the cap or the cash.
  balls.clear();
  RestartStream();
  if (PlayHandOver* manager = playerManager.Get()) manager->ResetCamera();
}

void BallSpawner::ResetBallVelocity() {
  for (const engine::Ref<Ball>& ball : balls)
    if (Ball* live = ball.Get())
      if (physics::RigidBody* body = live->Rigidbody()) body->SetVelocity(glm::vec3(0.0f));
}

// The counter advances on live balls only, and later balls are sent down faster: with ballValue 5
// the first three get speeds 5, 10 and 15.
void BallSpawner::AddForceToAllBalls() {
  std::int32_t counter = 1;
  for (const engine::Ref<Ball>& ball : balls)
    if (Ball* live = ball.Get()) {
      live->AddForce(counter);
      counter = WrappingAdd(counter, 1);
    }
}
