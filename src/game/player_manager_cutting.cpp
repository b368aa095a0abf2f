// Rope list, cutting and camera descent of the play controller.
#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/current_score.h"
#include "gameplay/rope.h"
#include "gameplay/rope_cutter.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/rope_tension_controller.h"
#include "gameplay/sound_manager.h"

namespace vesk::game {
namespace {

constexpr float kCutRopeLifetime = 0.5f;   // the torn rope falls away for this long
constexpr float kSoldRopeLifetime = 0.1f;
constexpr float kLabelLifetime = 0.05f;
constexpr float kEndPointSlide = 1.0f;     // units each end point moves outward after a cut
// A fixed height: changing where the camera starts in the scene does not change where ResetCamera
// brings it back to.
constexpr float kCameraTopY = 5.0f;
constexpr float kCameraMoveSeconds = 1.0f;
// Used instead of 1 / pointMoveSpeed when the scene leaves the speed at 0 or below, which would
// make the slide endless.
constexpr float kFallbackSlideSeconds = 1.0f;

}  // namespace

void PlayerManager::SetFirstRope() {
  if (ropes.empty()) return;
  _currentRope = ropes.front();
  rope::SimulatedRope* current = _currentRope.Get();
  if (!current) return;
  _rope = current->object().Find<Rope>();
  _ropeTensionController = current->object().Find<RopeTensionController>();
  Rope* rope = _rope.Get();
  if (!rope) return;
  ropeResistance = rope->ropeResistance;
  _currentRopeIdValue = rope->iD;
  rope->ShowRemainingResistance(true);
  if (rope::SolverComponent* solver = current->Solver()) {
    const std::vector<rope::SimulatedRope*> actors = solver->Actors();
    GetTestParticlePositions(solver, actors.empty() ? nullptr : actors.front());
  }
  if (RopeTensionController* controller = _ropeTensionController.Get()) controller->checkTension = true;
}

void PlayerManager::CheckCanRopeCanBeCut(bool condition) {
  if (!condition) return;
  Rope* rope = _rope.Get();
  if (rope) rope->ShowRemainingResistance(false);
  if (ropes.empty()) return;
  CutFirstRope();
  if (rope) rope->DropLabelAfter(kLabelLifetime);
}

void PlayerManager::CutFirstRope() {
  CutRope(true);
  if (RopeSpawner* spawner = ropeSpawner.Get()) spawner->SpawnRopeAfterCut(1);
  if (BallSpawner* spawner = ballSpawner.Get()) spawner->EndRopeCut();
  _ropeTensionController = nullptr;
  ResetBallMass();
  canCalculateBallValue = false;
  canCheckRopeCollision = true;
}

void PlayerManager::CutRope(bool) {
  BallSpawner* spawner = ballSpawner.Get();
  if (!spawner || !spawner->StartRopeCut()) return;
  rope::SimulatedRope* current = _currentRope.Get();
  if (!current) return;
  if (RopeCutter* cutter = current->object().Find<RopeCutter>()) cutter->CutRope(*current);
  if (const Rope* rope = current->object().Find<Rope>()) {
    _tears.Add(rope->iD, engine().GetTime().GameSeconds());
    // The depth of the torn rope's level, as the depth label counts it once the camera is there.
    const int depth = DepthOf(current->transform().Position().y + kCameraAboveRope);
    engine().PlayEvents().Send("tear", {{"rope", std::int64_t{rope->iD}}, {"depth", std::int64_t{depth}}});
  }
  RemoveRope(*current);
  MoveCamera();
  if (SoundManager* sound = soundManager.Get()) sound->PlaySoundClip(SoundManager::SoundType::RopeCurSound);
  engine().Haptics().Play(haptics::Preset::HeavyImpact);
  ++cutRopeCount;
}

float PlayerManager::SlideSeconds() {
  // The end points travel one unit, so the speed is in units per second: a speed of 2 gives half a
  // second.
  if (pointMoveSpeed > 0.0f) return 1.0f / pointMoveSpeed;
  if (!_slideSpeedWarned)
    engine::Log::Warning("PlayerManager: pointMoveSpeed is not above 0; end points slide for 1 s instead");
  _slideSpeedWarned = true;
  return kFallbackSlideSeconds;
}

void PlayerManager::RemoveRope(rope::SimulatedRope& rope) {
  auto it = std::find_if(ropes.begin(), ropes.end(), [&](const auto& r) { return r.Get() == &rope; });
  if (it != ropes.end()) ropes.erase(it);
  scene().DestroyAfter(rope.object(), kCutRopeLifetime);
  Rope* info = rope.object().Find<Rope>();
  if (!info) return;
  info->SlideEndPointsApart(kEndPointSlide, SlideSeconds());
}

void PlayerManager::MoveCamera() {
  if (ropes.empty()) return;
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  // Scores the height the camera is leaving, before the move starts. When the last rope is gone
  // neither the score nor the camera changes.
  SetCurrentScore(camera->transform().Position());
  rope::SimulatedRope* next = ropes.front().Get();
  if (!next) return;
  // A next rope at y -9 brings the camera down to y -6.
  engine().Tweens().MoveY(camera->transform(), next->transform().Position().y + kCameraAboveRope, kCameraMoveSeconds);
}

// Clears the stack without the cut's sound, haptics or records. It also zeroes the cut count, so a
// caller that wants the count stored has to run GetMaxHighScore first.
void PlayerManager::RemoveAllRopes() {
  for (const auto& rope : ropes)
    if (rope::SimulatedRope* live = rope.Get()) scene().DestroyAfter(live->object(), kSoldRopeLifetime);
  ropes.clear();
  cutRopeCount = 0;
}

void PlayerManager::ResetCamera() {
  canSpawnBalls = false;
  // The smaller of the two can never exceed the best, so SetHighScore does not raise it here: it
  // shows the marker and stores the present best again.
  SetHighScore(std::min(_currentScore, _highestScore));
  engine::Camera* camera = _camera.Get();
  auto backAtTheTop = [this] {
    // The balls wait for the fresh stack: the spawner lets them come once its last rope is made.
    // A rope torn while the stack is still short would never be replaced (a short stack is not
    // refilled), and the shaft would run empty.
    RopeSpawner* stackSpawner = ropeSpawner.Get();
    if (!stackSpawner || !stackSpawner->SpawnRope(ropeCount)) canSpawnBalls = true;
    _canMoveCurrentScore = true;
    _canMoveHighScore = false;
    if (CurrentScore* label = currentScoreObject.Get()) label->object().SetSwitchedOn(true);
    // Clears the load of the finished play, which RemainingRopeResistance would otherwise subtract
    // from a rope of the fresh stack.
    if (BallSpawner* spawner = ballSpawner.Get()) spawner->totalBallCountValue = 0;
  };
  // Without a camera there is no move to wait for, so the restart steps run at once.
  if (!camera) {
    backAtTheTop();
    return;
  }
  engine().Tweens().MoveY(camera->transform(), kCameraTopY, kCameraMoveSeconds).OnComplete(backAtTheTop);
}

rope::SimulatedRope* PlayerManager::GetRope(bool canGetRope, int index) const {
  // The negative check has to precede the cast, which would turn -1 into a huge index. A valid
  // index can still give null when that rope no longer exists.
  if (!canGetRope || index < 0 || static_cast<std::size_t>(index) >= ropes.size()) return nullptr;
  return ropes[static_cast<std::size_t>(index)].Get();
}

engine::Routine PlayerManager::CutRopeDelayed() {
  co_yield engine::WaitSeconds{0.5f};
  // Cuts the rope that is current once the half second is over, which need not be the one that was
  // current when the routine began.
  CutFirstRope();
  co_yield engine::WaitSeconds{0.1f};
  if (_cutRopeRoutine) StopRoutine(_cutRopeRoutine);
}

}  // namespace vesk::game
