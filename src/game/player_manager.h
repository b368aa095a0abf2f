#pragma once
// The play controller: the one component that knows the whole play. It keeps the live ropes
// (top first; the first is the current rope), weighs the ball count value against the current
// rope every frame, shades it as its resistance runs low, cuts it when nothing is left, moves
// the camera down to the next rope, scores the depth and keeps the stored progress.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/object_template.h"
#include "engine/ref.h"
#include "framework/core/base_manager.h"
#include "game/amount_cap.h"
#include "game/tear_log.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

class BallSpawner;
class CurrentScore;
class HighScore;
class Rope;
class RopeSpawner;
class RopeTensionController;
class SoundManager;

namespace vesk::game {

class PlayerManager : public framework::core::BaseManager {
 public:
  std::string_view TypeName() const override { return "PlayerManager"; }
  void Receive(const framework::core::BaseEventArgs* e) override;

  // After a tear the camera comes down to rest this far above the next rope.
  static constexpr float kCameraAboveRope = 3.0f;
  // The price of the second income upgrade; every later one costs twice the one before.
  static constexpr std::int32_t kSecondIncomeUpgradeCost = 150;
  // A rope's warning shading is at its strongest once this little of its resistance is left.
  static constexpr std::int32_t kFullWarningLeft = 5;

  // References (set in the scene).
  engine::Ref<SoundManager> soundManager;
  engine::Ref<RopeSpawner> ropeSpawner;
  engine::Ref<BallSpawner> ballSpawner;
  engine::ObjectTemplate backGRoundTemplate;
  engine::Ref<engine::SceneObject> startPoint;
  engine::Ref<HighScore> highScoreObject;
  engine::Ref<CurrentScore> currentScoreObject;
  engine::Ref<engine::SceneObject> environmentObject;

  // Settings.
  int bgCount = 3;
  float highScoreYOffset = 0.0f;
  float highScoreZOffset = 0.0f;
  float highScoreY = 0.0f;
  float pointMoveSpeed = 0.0f;

  // Lists.
  std::vector<engine::Ref<rope::SimulatedRope>> ropes;  // top first
  std::vector<std::int32_t> ballCountIncreaseValues;    // per ball kind

  // Rope settings.
  int ropeCount = 3;
  std::int32_t ropeResistance = 0;
  std::int32_t ropeResistanceIncreaseValue = 0;
  float minMass = 0.0f;
  float maxMass = 0.0f;
  std::int32_t ropeStrength = 0;
  std::int32_t ropeResistanceMultiplier = 0;
  std::int32_t ropeIncreaseAmount = 0;
  std::int32_t ropeIncreaseMultiplier = 0;
  // The public flags below are where the game's components hand over to each other; each says
  // who writes it and who reads it.
  // The stream may run. Written by the play controller (on at start, off while the camera goes
  // back after a sale, on when it is back if no stack follows) and the rope spawner (on once the
  // fresh stack is complete); read by the ball spawner and the shop.
  bool canSpawnBalls = false;
  // Enough balls to sell. Written by the ball spawner every frame; cleared by the shop's sale;
  // read by the shop's sell button.
  bool canSellBalls = true;
  // Ropes cut in this play. Written by the play controller (a cut, a sale); read for the stored
  // best and the report.
  int cutRopeCount = 0;
  int maxRopeCutCount = 0;
  // The number of the rope the balls last touched. Written by the contact listener; read by the
  // frame loop (remaining resistance) and the shop (the sale's analytics events).
  int currentRopeId = 0;

  // Upgrade settings.
  bool editMode = false;
  float income = 0.0f;
  float ballInitialSpeed = 0.0f;
  float ballClickedSpeed = 0.0f;
  int ballSpeedUpgradeCost = 0;
  int incomeUpgradeCost = 0;

  // Flags shared with the contact listener.
  // A ball touched a rope of the play since the last frame. Set by the contact listener;
  // consumed by the frame loop, cleared by a cut.
  bool canCalculateBallValue = false;
  // The contact listener looks at contacts. Cleared by the contact listener at a touch; set again
  // by the frame loop, a cut and the shop's sale.
  bool canCheckRopeCollision = true;
  // The first touch of a play: start the ball spawner's counting chain. Set by the contact
  // listener; consumed by the frame loop; cleared by the shop's sale.
  bool canCountBallValue = false;

  // Rope particle settings.
  float particleMass = 0.0f;  // written by the frame loop's mass rule
  int collidedParticleIndex = 0;  // the particle last touched; written by the contact listener
  // Touches since the last sale. Counted by the contact listener; reset by the shop's sale.
  int ballCountLimit = 0;

  // Called by other components.
  int GetBallId() const;
  void UpdateIncomeUpgradeCost(int incomeUpgradeLevel);
  std::int32_t CalculateRopeResistanceNewFormula(std::int32_t ropeId);
  std::int32_t CalculateRopeResistance(std::int32_t id) const;
  std::int32_t GetMultiplier(std::int32_t count) const;
  std::int32_t CalculateIncreaseAmount(std::int32_t count, std::int32_t id) const;
  void AddRope(rope::SimulatedRope& rope);
  // True while the rope is in the list of live ropes (not yet torn or sold).
  bool HoldsRope(const rope::SimulatedRope* rope) const;
  std::int32_t RemainingRopeResistance() const;
  void RemoveAllRopes();
  void ResetCamera();
  void IncomeIncreaseAmount();

  // Rules of the frame loop, public for the scene's controls and for tests.
  void CalculateParticleMass(float ballCount);
  void SetPArticlesInverseMass(rope::SolverComponent* solver, rope::SimulatedRope* actor);
  glm::vec3 GetTestParticlePositions(rope::SolverComponent* solver, rope::SimulatedRope* actor);
  void ConstraintParticlePositionZ(glm::vec3 position) const;
  void SetBallMass(float mass);
  void ResetBallMass();
  void SetFirstRope();
  void CheckCanRopeCanBeCut(bool condition);
  void CutFirstRope();
  void CutRope(bool canCutRope);
  void RemoveRope(rope::SimulatedRope& rope);
  void MoveCamera();
  rope::SimulatedRope* GetRope(bool canGetRope, int index) const;
  engine::Routine CutRopeDelayed();

  // Depth score.
  void SetHighScoreStart();
  void SetCurrentScore(glm::vec3 cameraPosition);
  void SetHighScore(int currentScore);
  void GetMaxHighScore();
  int DepthOf(float cameraY) const;

  // Read access for the scene's report and for tests.
  int CurrentScoreMetres() const { return _currentScore; }
  int HighestScoreMetres() const { return _highestScore; }
  bool CanMoveCurrentScore() const { return _canMoveCurrentScore; }
  bool CanMoveHighScore() const { return _canMoveHighScore; }
  rope::SimulatedRope* CurrentRope() const { return _currentRope.Get(); }
  RopeTensionController* CurrentTensionController() const { return _ropeTensionController.Get(); }
  // Every rope torn in the game, and the last of them.
  const TearLog& Tears() const { return _tears; }
  std::int64_t TearCount() const { return _tears.Count(); }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void EditModeSettings();
  void StartSettings();
  void SpawnBackground(int count, glm::vec3 top);
  void SpawnRopes();
  float SlideSeconds();
  void SlideAndDestroy(engine::Transform& point, float toX, float seconds);

  engine::Ref<RopeTensionController> _ropeTensionController;
  engine::Ref<Rope> _rope;
  engine::RoutineHandle _cutRopeRoutine;
  engine::Ref<engine::Camera> _camera;
  int _highestScore = 0;
  int _currentScore = 0;
  bool _canMoveCurrentScore = false;
  bool _canMoveHighScore = false;
  engine::Ref<rope::SimulatedRope> _currentRope;
  // The last current rope's id, kept while the rope list is empty (between a sale and the new
  // stack) and after that rope is destroyed.
  std::optional<int> _currentRopeIdValue;
  TearLog _tears;
  bool _slideSpeedWarned = false;
  AmountCap _incomePriceCap{"income upgrade price"};
};

}  // namespace vesk::game
