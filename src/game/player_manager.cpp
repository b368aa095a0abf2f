// Start-up, stored progress and the per-frame loop of the play controller.
#include "game/player_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/utility/wrapping_int32.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/high_score.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/rope_tension_controller.h"
#include "gameplay/stored_keys.h"

using vesk::framework::utility::WrappingAdd;
using vesk::framework::utility::WrappingMul;

namespace vesk::game {

void PlayerManager::Receive(const framework::core::BaseEventArgs*) {}

void PlayerManager::OnCreated() { _camera = scene().MainCamera(); }

// With editMode on, StartSettings is skipped, so the fields keep the scene's values and nothing is
// loaded or seeded here.
void PlayerManager::OnFirstFrame() {
  if (editMode) {
    EditModeSettings();
  } else {
    StartSettings();
    SetHighScoreStart();
  }
  canCheckRopeCollision = true;
  SpawnBackground(bgCount, startPoint ? startPoint->transform().Position() : glm::vec3(0.0f));
  canSpawnBalls = true;
  SpawnRopes();
}

void PlayerManager::EditModeSettings() { engine::Log::Info("God Mode Initiated"); }

void PlayerManager::StartSettings() {
  engine::PreferenceStore& prefs = engine().Prefs();
  // A stored value overwrites the field; an absent key only seeds the store with absentValue and
  // leaves the field as it was.
  auto loadFloat = [&](const char* key, float& field, float absentValue) {
    if (prefs.HasKey(key)) {
      field = prefs.GetFloat(key);
    } else {
      prefs.SetFloat(key, absentValue);
    }
  };
  auto loadInt = [&](const char* key, int& field, int absentValue) {
    if (prefs.HasKey(key)) {
      field = prefs.GetInt(key);
    } else {
      prefs.SetInt(key, absentValue);
    }
  };
  loadFloat(keys::kIncome, income, income);
  loadInt(keys::kIncomeUpgradeCost, incomeUpgradeCost, 10);
  loadInt(keys::kBallSpeedUpgradeCost, ballSpeedUpgradeCost, 10);
  loadFloat(keys::kBallInitialSpeed, ballInitialSpeed, ballInitialSpeed);
  loadFloat(keys::kBallClickedSpeed, ballClickedSpeed, ballClickedSpeed);
  loadInt(keys::kMaxRopeCutCount, maxRopeCutCount, maxRopeCutCount);
  if (prefs.HasKey(keys::kHighestScore)) {
    _highestScore = prefs.GetInt(keys::kHighestScore);
  } else {
    // With no best stored yet, the marker is switched off, as there is no depth for it to show.
    prefs.SetInt(keys::kHighestScore, 0);
    if (HighScore* marker = highScoreObject.Get()) marker->object().SetSwitchedOn(false);
  }
  if (!prefs.HasKey(keys::kHighestScoreY)) prefs.SetFloat(keys::kHighestScoreY, 0.0f);
  // When the keys were absent, loadInt left these fields alone; reading again brings in the seeded
  // 10 in place of the scene's prices.
  ballSpeedUpgradeCost = prefs.GetInt(keys::kBallSpeedUpgradeCost);
  incomeUpgradeCost = prefs.GetInt(keys::kIncomeUpgradeCost);
  _canMoveCurrentScore = true;
}

// count includes the slots already in the scene: 5 creates slots 3 and 4, at 9 and 12 below top,
// while 3 or fewer creates none.
void PlayerManager::SpawnBackground(int count, glm::vec3 top) {
  // The first three slots are part of the scene itself.
  constexpr int kSlotsInScene = 3;
  constexpr float kSlotHeight = 3.0f;
  if (!backGRoundTemplate) return;
  for (int i = kSlotsInScene; i < count; ++i) {
    const glm::vec3 at = top - glm::vec3(0.0f, kSlotHeight * static_cast<float>(i), 0.0f);
    engine::Transform* parent = environmentObject ? &environmentObject->transform() : nullptr;
    scene().CreateFrom(backGRoundTemplate, at, glm::quat(1, 0, 0, 0), parent);
  }
}

void PlayerManager::SpawnRopes() {
  if (RopeSpawner* spawner = ropeSpawner.Get()) spawner->SpawnRope(ropeCount);
}

void PlayerManager::OnFrame() {
  SetFirstRope();
  // A one-shot request: the flag is cleared once the ball mass is set, so the work is not repeated
  // next frame.
  if (canCalculateBallValue) {
    SetBallMass(1.0f);
    canCalculateBallValue = false;
    canCheckRopeCollision = true;
  }
  const std::int32_t remaining = RemainingRopeResistance();
  // Multiplying before dividing keeps the fraction: a resistance of 37 gives 740 / 100 = 7, where
  // 37 / 100 first would give 0.
  const std::int32_t threshold = WrappingMul(ropeResistance, 20) / 100;
  if (remaining < threshold) {
    canCalculateBallValue = false;
    // kFullWarningLeft / 0 is +inf and clamps to 1; a negative remaining clamps to 0.
    const float factor = std::clamp(static_cast<float>(kFullWarningLeft) / static_cast<float>(remaining), 0.0f, 1.0f);
    // For a resistance of 100 the threshold is 20: with 10 left the factor is 0.5, and from 5 down
    // to 0 it is 1.
    if (RopeTensionController* controller = _ropeTensionController.Get())
      controller->TensionCalculationAtLowerValue(factor);
  } else {
    CalculateParticleMass(static_cast<float>(remaining));
    if (rope::SimulatedRope* current = _currentRope.Get()) {
      rope::SolverComponent* solver = current->Solver();
      // Without a solver the list is empty, and the check below keeps front() from being called on
      // it.
      const std::vector<rope::SimulatedRope*> actors = solver ? solver->Actors() : std::vector<rope::SimulatedRope*>{};
      if (!actors.empty()) SetPArticlesInverseMass(solver, actors.front());
    }
  }
  // Asked afresh instead of reusing remaining, so a change made by the calls above counts in this
  // same frame.
  if (RemainingRopeResistance() <= 0) CheckCanRopeCanBeCut(true);
  if (canCountBallValue) {
    if (BallSpawner* spawner = ballSpawner.Get()) {
      spawner->StartCountingBalls();
      spawner->UpdateBallCountValue();
    }
    // Cleared even without a spawner. PlayKeeper::Restore watches for this drop before it puts
    // back the kept count value.
    canCountBallValue = false;
  }
}

// Reserves nothing: repeated calls give the same id until the spawner's ballMassId changes.
// Without a spawner the answer is 1.
int PlayerManager::GetBallId() const {
  const BallSpawner* spawner = ballSpawner.Get();
  return WrappingAdd(spawner ? spawner->ballMassId : 0, 1);
}

// Doubling starts from the stored price, not the field, and the result is stored for the next
// call: 150, then 300, then 600, subject to _incomePriceCap.
void PlayerManager::UpdateIncomeUpgradeCost(int incomeUpgradeLevel) {
  engine::PreferenceStore& prefs = engine().Prefs();
  incomeUpgradeCost = incomeUpgradeLevel == 1 ? kSecondIncomeUpgradeCost : _incomePriceCap.Mul(prefs.GetInt(keys::kIncomeUpgradeCost), 2);
  prefs.SetInt(keys::kIncomeUpgradeCost, incomeUpgradeCost);
}

void PlayerManager::IncomeIncreaseAmount() {
  income = income * 2.0f / 100.0f;
  engine().Prefs().SetFloat(keys::kIncome, income);
}

// Appends without a duplicate check, so ropes must be added from the top down to keep the list top
// first.
void PlayerManager::AddRope(rope::SimulatedRope& rope) { ropes.emplace_back(rope); }

// Null is refused first, since a held reference whose rope is gone can read as null and would
// otherwise match.
bool PlayerManager::HoldsRope(const rope::SimulatedRope* rope) const {
  return rope && std::any_of(ropes.begin(), ropes.end(), [rope](const auto& held) { return held.Get() == rope; });
}

}  // namespace vesk::game
