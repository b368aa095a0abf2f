#pragma once
// Builds the vertical stack of ropes: each rope made from the rope template between two end
// points, one whole-unit offset lower than the one before, coloured by the colour schedule,
// registered with the play controller, attached at both ends and stretched into place by sliding
// one end point across the screen. After each cut it adds one rope at the bottom.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/object_template.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "rope/rope_blueprint.h"
#include "tween/easing.h"

class PlayHandOver;
class Rope;
class RopeInfo;
class RopePoint;
class RopeTensionController;
namespace rope {
class RopeAttachment;
class SimulatedRope;
}  // namespace rope

class RopeSpawner : public engine::Component {
 public:
  // The colour table: gradients of shades.
  struct RopeGradientColors {
    std::vector<engine::Color> ropeGradientColors;
  };
  struct RopeMainColor {
    std::vector<RopeGradientColors> ropeGradientColorList;
  };
  using BlueprintPtr = std::shared_ptr<rope::RopeBlueprint>;

  engine::Ref<PlayHandOver> playerManager;
  engine::Ref<engine::Transform> rightSpawnPoint;
  engine::Ref<engine::Transform> leftSpawnPoint;
  engine::Ref<engine::SceneObject> solver;
  engine::ObjectTemplate ropeTemplate;
  BlueprintPtr ropeBlueprint;
  BlueprintPtr endRopeBlueprint;
  BlueprintPtr ropeThicknessBlueprint;
  engine::Template<RopePoint> ropePointTemplate;
  engine::Template<RopeInfo> ropeResistanceInfoTemplate;
  std::vector<BlueprintPtr> ropeBluePrints;
  std::vector<engine::Ref<engine::SceneObject>> ropeInfoList;
  RopeMainColor ropeColors;
  int ropeYOffset = 0;
  tween::Ease ease = tween::Ease::Linear;
  float moveSpeed = 1.0f;
  int ropeYOffsetIncrease = 0;
  float spawnDelay = 0.0f;
  int ropeMainColorChangeRate = 0;
  int ropeMainColorChangeCount = 0;
  int ropeGradientColorChangeRate = 0;
  int ropeGradientColorChangeCount = 0;
  int ropeTicknessChangeRate = 0;
  int ropeTicknessChangeCount = 0;
  float minRotationZ = 0.0f;
  float maxRotationZ = 0.0f;
  float maxRopeParticleMass = 0.0f;
  engine::Color FresnelColor{0, 0, 0, 0};
  bool canSpawn = true;

  // Shades per gradient: the sixth step moves on to the next gradient.
  static constexpr int kShadesPerGradient = 5;

  // Builds a stack of ropeCount ropes, one per spawn delay. True when it started one: it then lets
  // the balls come once its last rope is made.
  bool SpawnRope(int ropeCount);
  void SpawnRopeAfterCut(int ropeCount);
  void CreateRope(int id, const BlueprintPtr& rb, const engine::ObjectTemplate& ropeType,
                  const engine::Template<RopePoint>& ropePoint);
  void ClearRopeInfoList();
  void ResetRopeCount() { _totalRopeCount = 0; }
  int TotalRopeCount() const { return _totalRopeCount; }

  // The colour and thickness schedule.
  void ResetColorCounts();
  void ArrangeRopeColorCount() { ArrangeRopeColorCountFor(_totalRopeCount); }
  void ArrangeRopeTickness() { ArrangeRopeTicknessFor(_totalRopeCount); }
  // The schedule's steps for a given rope count.
  void ArrangeRopeColorCountFor(int ropeCount);
  void ArrangeRopeTicknessFor(int ropeCount);
  engine::Color GetRopeColor(int ropeMainColorId, int ropeGradientID) const;

 private:
  // The pieces of one rope as CreateRope makes them, step by step.
  struct MadeRope {
    engine::SceneObject& object;
    rope::SimulatedRope& simulated;
    Rope& info;
    RopeTensionController& controller;
    RopePoint& first;
    RopePoint& second;
    RopeInfo& label;
    rope::RopeAttachment* attachFirst = nullptr;
    rope::RopeAttachment* attachSecond = nullptr;
  };

  engine::Routine SpawnRopeDelayed(int ropeCount);
  // The steps of CreateRope, in its order.
  // Where the next rope starts: at the start side's spawn point, one offset below the last rope.
  glm::vec3 NextRopePosition(bool startLeft);
  // The rope, its end points and its label from their templates; none (after an error in the
  // log) when the rope template lacks one of the rope's components.
  std::optional<MadeRope> MakeRopeObjects(glm::vec3 p, const engine::ObjectTemplate& ropeType,
                                          const engine::Template<RopePoint>& ropePoint);
  // The end points follow the rope and its tension; the rope knows its end points and label.
  void LinkRopeParts(MadeRope& made, PlayHandOver& manager);
  // The next step of the colour and thickness schedule, applied to the rope; its colour.
  engine::Color ColourRope(MadeRope& made);
  // The rope takes its blueprint under the solver and is pinned at both ends.
  void AttachRope(MadeRope& made, const BlueprintPtr& rb);
  // One end point slides across the screen; then the rope takes its final blueprint and turns.
  void SlideIntoPlace(MadeRope& made, bool startLeft, glm::vec3 p);
  // A multiple of rate (a rate of 0 divides nothing).
  static bool IsMultiple(int count, int rate);
  // The first rope of a shade (gradient, shade) since the scene started is a play event.
  void NoteShade(int gradient, int shade);

  std::vector<engine::Ref<RopeInfo>> _ropeInfos;
  std::vector<engine::Ref<RopePoint>> _ropePoints;
  engine::RoutineHandle _spawnRopeRoutine;
  int _totalRopeCount = 0;
  std::set<std::pair<int, int>> _shadesMade;
};
