#pragma once
// Pours balls onto the rope stack: one per spawn interval, faster for a short while after every
// finger-down, slowly above the ball cap. Keeps the live balls and the ball count value that the
// current rope bears, values the balls in cash and sends them on their sell flight.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/object_template.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "gameplay/ball_kind_range.h"
#include "input/touch.h"

class PlayHandOver;
class Ball;
class SoundManager;

class BallSpawner : public engine::Component {
 public:
  engine::Ref<PlayHandOver> playerManager;
  engine::Ref<SoundManager> soundManager;
  engine::Template<Ball> ballTemplate;
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::Transform> ballSellPoint;
  std::vector<engine::MaterialPtr> materials;
  std::vector<engine::MaterialPtr> trailMaterials;
  float ballMassAdder = 0.0f;
  float fingerResetTime = 0.5f;
  float offset = 0.0f;
  std::int32_t defaultSpawnSpeed = 0;
  float slowSpawnSpeed = 0.0f;
  std::int32_t increaseSpawnSpeed = 0;
  std::int32_t minBallCountToSell = 0;

  std::vector<engine::Ref<Ball>> balls;
  float spawnSpeed = 0.0f;
  float ballDropSpeed = 0.0f;
  std::int32_t ballMassId = 0;
  std::int32_t totalBallCountValue = 0;
  bool sellButtonAnimation = false;
  // The stream waits: the unsold play is coming back (game/play_keeper.h). Written by the keeper.
  bool streamHeld = false;

  // The ball kinds run from 0 to this.
  static constexpr std::int32_t kLastBallKind = vesk::game::kLastBallKind;

  // The ball cap: more live balls than this slow the stream.
  int BallCap() const;
  // Past the cap the stream only slows; at this many live balls it stops until some are sold, so
  // a game left running for hours stays as fast as in its first minutes.
  int BallCeiling() const;

  void OnFingerDown(const input::Finger& finger);
  void IncreaseBallSpeed();
  void DecreaseBallSpeed();
  void DropSpeedToZero();
  void CheckBallSellCount();
  void SetBallId();
  void SetBallMassId(int id);
  engine::Routine SpawnConstantBall();
  // Starts the stream again as at the start of play, cutting short the wait under way (at the
  // cap, ten seconds of the slow stream). Called by the sale.
  void RestartStream();
  void SpawnBall();
  // One ball of the given kind (not the one in use): the unsold play coming back. No sound or
  // haptic: the balls were there already.
  void SpawnBallOfKind(std::int32_t kind);
  // The play controller's guard around a cut: false while another cut is under way, else the
  // cut starts and the guard holds until EndRopeCut.
  bool StartRopeCut();
  void EndRopeCut() { _cutRopeCount = 0; }
  void StartCountingBalls();
  engine::Routine CalculateBallCount();
  void CountBallValue();
  void UpdateBallCountValue();
  void StopCountingBallValue();
  std::int32_t GetTotalBallCount() const { return totalBallCountValue; }
  std::int32_t CalculateBallToCash() const;
  void SellAllBalls();
  void ResetBallVelocity();
  void AddForceToAllBalls();
  int LiveBallCount() const;

  int HookOrder() const override { return -10; }  // before the shop panel's start

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // The wait of one spawn interval at the current speed (a stopped stream waits a second).
  float SpawnInterval() const;
  // The kind as an index into the per-kind lists, clamped (with one warning) to what they hold.
  std::size_t KindIndex(std::size_t listSize, const char* listName) { return KindIndex(ballMassId, listSize, listName); }
  std::size_t KindIndex(std::int32_t kind, std::size_t listSize, const char* listName);
  // Makes one ball of `kind` in the spawn line; false when the stream may not run.
  bool MakeBall(std::int32_t kind);
  // True while the live balls fill the ceiling; says so in the log once each time it is reached.
  bool AtBallCeiling();
  // No ball comes from the stream: it waits for the unsold play, or stands at the ceiling.
  bool StreamStands() const;

  bool _canCutRope = false;
  std::int32_t _cutRopeCount = 0;
  engine::RoutineHandle _countBallRoutine;
  engine::RoutineHandle _spawnRoutine;
  float _firstSpawnSpeed = 0.0f;  // the scene's spawn speed, which times the first ball of a play
  bool _onFingerDown = false;
  float _fingerDownTime = 0.0f;
  bool _kindWarned = false;
  bool _ceilingReported = false;
};
