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
#include "game/tear_log.h"
#include "gameplay/amount_cap.h"
#include "gameplay/play_hand_over.h"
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

// The flags and values it shares with the components, and the operations they call on it, are
// declared in gameplay/play_hand_over.h.
class PlayerManager : public PlayHandOver {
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
  // Ropes cut in this play. Written by the play controller (a cut, a sale); read for the stored
  // best and the report.
  int cutRopeCount = 0;
  int maxRopeCutCount = 0;

  // Upgrade settings.
  bool editMode = false;
  int ballSpeedUpgradeCost = 0;
  int incomeUpgradeCost = 0;

  // Rope particle settings.
  float particleMass = 0.0f;  // written by the frame loop's mass rule

  // Called by other components.
  int GetBallId() const override;
  void UpdateIncomeUpgradeCost(int incomeUpgradeLevel);
  std::int32_t CalculateRopeResistanceNewFormula(std::int32_t ropeId) override;
  std::int32_t CalculateRopeResistance(std::int32_t id) const;
  std::int32_t GetMultiplier(std::int32_t count) const;
  std::int32_t CalculateIncreaseAmount(std::int32_t count, std::int32_t id) const;
  void AddRope(rope::SimulatedRope& rope) override;
  bool HoldsRope(const rope::SimulatedRope* rope) const override;
  std::int32_t RemainingRopeResistance() const override;
  void RemoveAllRopes();
  void ResetCamera() override;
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
