/*
 * Makes ropes and decides their place, colour and number. Two paths lead to CreateRope: the timed
 * routine that SpawnRope starts for a fresh stack, and SpawnRopeAfterCut, which extends a live one
 * at once. CreateRope builds and links the parts, registers the rope with the play controller,
 * attaches it and starts a slide whose callback finishes the rope later. The vertical offset, the
 * colour counters and the rope total carry over from call to call, so each rope depends on those
 * before it; ClearRopeInfoList leaves all of these as they are.
 */
#include "gameplay/rope_spawner.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/utility/wrapping_int32.h"
#include "gameplay/play_hand_over.h"
#include "gameplay/rope.h"
#include "gameplay/rope_info.h"
#include "gameplay/rope_point.h"
#include "gameplay/rope_tension_controller.h"
#include "rope/scene/rope_attachment.h"
#include "rope/scene/simulated_rope.h"

using vesk::framework::utility::WrappingAdd;

namespace {

constexpr int kFirstEndGroup = 0;
constexpr int kSecondEndGroup = 6;
constexpr float kLabelX = -3.0f;
constexpr float kLabelAbove = 0.2f;
constexpr float kLabelTowardsCamera = 0.62f;
constexpr float kLabelTurnY = -15.0f;
constexpr float kClearDelay = 0.05f;

glm::quat TurnZ(float degrees) { return engine::AngleAxisDegrees(degrees, {0.0f, 0.0f, 1.0f}); }

}  // namespace

bool RopeSpawner::SpawnRope(int ropeCount) {
  if (!canSpawn || ropeCount < 1) return false;
  _spawnRopeRoutine = StartRoutine(SpawnRopeDelayed(ropeCount));
  return true;
}

// Ropes are numbered from 1 by the loop, while the total rises only after each CreateRope.
// Starting from a total of 0, ropes 1, 2 and 3 are therefore coloured with schedule counts 0, 1
// and 2.
engine::Routine RopeSpawner::SpawnRopeDelayed(int ropeCount) {
  for (int i = 1; i <= ropeCount; ++i) {
    CreateRope(i, ropeBlueprint, ropeTemplate, ropePointTemplate);
    _totalRopeCount = WrappingAdd(_totalRopeCount, 1);
    // The wait also follows the last rope, so the balls are let in one spawnDelay after it is
    // made, not at once.
    co_yield engine::WaitSeconds{spawnDelay};
    if (i == ropeCount) {
      // The first routine to reach its last rope also stops a newer one that replaced it.
      if (_spawnRopeRoutine) StopRoutine(_spawnRopeRoutine);
      if (PlayHandOver* manager = playerManager.Get()) manager->canSpawnBalls = true;
      co_return;
    }
  }
}

// Does nothing unless at least two ropes are live. The total is raised first here and serves both
// as the new rope's number and as its schedule count: a total of 10 gives rope 11, coloured with
// count 11.
void RopeSpawner::SpawnRopeAfterCut(int ropeCount) {
  const PlayHandOver* manager = playerManager.Get();
  if (!canSpawn || !manager || manager->ropes.size() < 2 || ropeCount < 1) return;
  for (int i = 0; i < ropeCount; ++i) {
    _totalRopeCount = WrappingAdd(_totalRopeCount, 1);
    CreateRope(_totalRopeCount, ropeBlueprint, ropeTemplate, ropePointTemplate);
  }
}

void RopeSpawner::CreateRope(int id, const BlueprintPtr& rb, const engine::ObjectTemplate& ropeType,
                             const engine::Template<RopePoint>& ropePoint) {
  PlayHandOver* manager = playerManager.Get();
  // Checked before the offset moves or anything is created, so a refused call uses up no place in
  // the stack.
  if (!ropeType || !ropePoint || !ropeResistanceInfoTemplate || !leftSpawnPoint || !rightSpawnPoint || !manager) {
    engine::Log::Error("RopeSpawner: the rope templates, spawn points and play controller must be set in the scene");
    return;
  }
  const bool startLeft = engine().GetRandom().Range(0, 2) == 1;
  const glm::vec3 p = NextRopePosition(startLeft);
  std::optional<MadeRope> made = MakeRopeObjects(p, ropeType, ropePoint);
  if (!made) return;
  LinkRopeParts(*made, *manager);
  const engine::Color c = ColourRope(*made);
  // Number and resistance are set before AddRope, so the controller can already read them from the
  // rope it is handed.
  made->info.iD = id;
  made->info.ropeResistance = manager->CalculateRopeResistanceNewFormula(id);
  manager->AddRope(made->simulated);
  AttachRope(*made, rb);
  // The label starts with the full resistance; it counts down only once ShowRemainingResistance
  // turns it on.
  made->label.SetText(made->info.ropeResistance);
  for (const engine::Ref<engine::ParticleEffectRenderer>& tear :
       {made->info.ropeTearParticle, made->info.ropeTearSubParticle})
    if (engine::ParticleEffectRenderer* renderer = tear.Get())
      if (renderer->material) renderer->material->SetColor("_TintColor", c);
  SlideIntoPlace(*made, startLeft, p);
}

glm::vec3 RopeSpawner::NextRopePosition(bool startLeft) {
  glm::vec3 p = (startLeft ? *leftSpawnPoint : *rightSpawnPoint).Position();
  // The offset grows before it is used, so the first rope already lies below the spawn point: with
  // an increase of 2, ropes lie 2, 4 and 6 units below it.
  ropeYOffset = WrappingAdd(ropeYOffset, ropeYOffsetIncrease);
  p.y -= static_cast<float>(ropeYOffset);
  return p;
}

std::optional<RopeSpawner::MadeRope> RopeSpawner::MakeRopeObjects(
    glm::vec3 p, const engine::ObjectTemplate& ropeType,
    const engine::Template<RopePoint>& ropePoint) {
  engine::Scene& world = scene();
  engine::SceneObject& ropeObject = world.CreateFrom(ropeType, p, glm::quat(1, 0, 0, 0));
  // Both end points start at the same place with mirrored turns; SlideIntoPlace later pulls one of
  // them away.
  RopePoint& first = world.CreateFrom(ropePoint, p, TurnZ(-minRotationZ));
  RopePoint& second = world.CreateFrom(ropePoint, p, TurnZ(minRotationZ));
  RopeInfo& label = world.CreateFrom(ropeResistanceInfoTemplate, {kLabelX, p.y + kLabelAbove, p.z - kLabelTowardsCamera},
                                      engine::AngleAxisDegrees(kLabelTurnY, {0.0f, 1.0f, 0.0f}));
  // Listed before the component check below, so ClearRopeInfoList can still remove the label and
  // end points when that check fails.
  _ropeInfos.emplace_back(label);
  _ropePoints.emplace_back(first);
  _ropePoints.emplace_back(second);

  ropeObject.SetTag("Rope");
  rope::SimulatedRope* simulated = ropeObject.Find<rope::SimulatedRope>();
  Rope* info = ropeObject.Find<Rope>();
  RopeTensionController* controller = ropeObject.Find<RopeTensionController>();
  if (!simulated || !info || !controller) {
    engine::Log::Error("RopeSpawner: the rope template lacks its simulated rope, Rope or RopeTensionController");
    return std::nullopt;
  }
  return MadeRope{ropeObject, *simulated, *info, *controller, first, second, label};
}

void RopeSpawner::LinkRopeParts(MadeRope& made, PlayHandOver& manager) {
  made.first.rope = &made.simulated;
  made.second.rope = &made.simulated;
  made.info.ropePoint1 = made.first;
  made.info.ropePoint2 = made.second;
  made.first.tensionController = &made.controller;
  made.second.tensionController = &made.controller;
  // The first end point's limits are the second's with the sign turned. With 10 and 60 it runs
  // from -10 to -60, so its minRotation is the larger number.
  made.first.minRotation = -minRotationZ;
  made.first.maxRotation = -maxRotationZ;
  made.second.minRotation = minRotationZ;
  made.second.maxRotation = maxRotationZ;

  made.label.playerManager = &manager;
  made.info.ropeInfo = made.label;
  made.info.ropeParticleMass = maxRopeParticleMass;
}

engine::Color RopeSpawner::ColourRope(MadeRope& made) {
  ArrangeRopeColorCount();
  if (ropeThicknessBlueprint && !ropeBluePrints.empty()) {
    // The counter is a public field and may lie outside the list, so it is clamped: with 4
    // blueprints, a count of 6 picks index 3 and a negative one picks index 0.
    const auto index = static_cast<std::size_t>(std::clamp(ropeTicknessChangeCount, 0, static_cast<int>(ropeBluePrints.size()) - 1));
    if (ropeBluePrints[index]) ropeThicknessBlueprint->SetThickness(ropeBluePrints[index]->Thickness());
  }

  const engine::Color c = GetRopeColor(ropeMainColorChangeCount, ropeGradientColorChangeCount);
  NoteShade(ropeMainColorChangeCount, ropeGradientColorChangeCount);
  made.info.SetRopeColor(c);
  made.info.SetFresnelColor(c);
  // Both colours are equal during the slide; the callback in SlideIntoPlace gives tensionColor its
  // own value once the rope is placed.
  made.controller.normalColor = c;
  made.controller.tensionColor = c;
  for (RopePoint* point : {&made.first, &made.second})
    if (engine::MeshRenderer* renderer = point->MeshRenderer()) renderer->OwnMaterial()->SetMainColor(c);
  return c;
}

void RopeSpawner::AttachRope(MadeRope& made, const BlueprintPtr& rb) {
  made.simulated.SetBlueprint(rb);
  if (solver) made.object.transform().SetParent(&solver->transform(), true);

  // The attachments are kept in made because SlideIntoPlace has to point them again after it swaps
  // the blueprint.
  made.attachFirst = &made.object.Add<rope::RopeAttachment>();
  made.attachFirst->Point(&made.first.transform(), kFirstEndGroup);
  made.attachSecond = &made.object.Add<rope::RopeAttachment>();
  made.attachSecond->Point(&made.second.transform(), kSecondEndGroup);
}

void RopeSpawner::SlideIntoPlace(MadeRope& made, bool startLeft, glm::vec3 p) {
  // Both ends stand at the start side, so the one that belongs to the far side moves: starting
  // left, the second end point slides to the right spawn point.
  RopePoint& moving = startLeft ? made.second : made.first;
  engine::Transform& destination = startLeft ? *rightSpawnPoint : *leftSpawnPoint;
  // The callback runs after CreateRope has returned and its MadeRope is gone, so it holds Refs to
  // the parts and looks each one up again.
  engine::Ref<engine::SceneObject> ropeRef(made.object);
  engine::Ref<RopePoint> firstRef(made.first), secondRef(made.second);
  engine::Ref<RopeTensionController> controllerRef(made.controller);
  engine::Ref<rope::RopeAttachment> attachFirstRef(made.attachFirst),
      attachSecondRef(made.attachSecond);
  // Despite its name, moveSpeed is the slide's duration in seconds: a larger value makes a slower
  // slide. Negative values count as 0.
  const float duration = std::max(moveSpeed, 0.0f);
  engine().Tweens().MoveX(moving.transform(), destination.Position().x, duration).SetEase(ease).OnComplete(
      [this, p, ropeRef, firstRef, secondRef, controllerRef, attachFirstRef, attachSecondRef] {
        // The stack may have been sold meanwhile: then there is nothing to place.
        engine::SceneObject* placed = ropeRef.Get();
        RopePoint* a = firstRef.Get();
        RopePoint* b = secondRef.Get();
        RopeTensionController* tension = controllerRef.Get();
        if (!placed || !a || !b || !tension) return;
        placed->transform().SetPosition({0.0f, p.y, p.z});
        // The final blueprint goes in first, and then both ends are pointed again at the same
        // groups as in AttachRope.
        if (rope::SimulatedRope* simulatedRope = placed->Find<rope::SimulatedRope>())
          simulatedRope->SetBlueprint(endRopeBlueprint);
        if (rope::RopeAttachment* attachment = attachFirstRef.Get()) attachment->Point(&a->transform(), kFirstEndGroup);
        if (rope::RopeAttachment* attachment = attachSecondRef.Get()) attachment->Point(&b->transform(), kSecondEndGroup);
        // Turning is allowed only now, so the end points keep their starting angle during the
        // slide.
        a->canRotate = true;
        b->canRotate = true;
        tension->tensionColor = FresnelColor;
      });
}

// Destruction is delayed but the lists are emptied at once, so parts of a new stack made within
// the delay are listed afresh and are not destroyed with the old ones.
void RopeSpawner::ClearRopeInfoList() {
  for (const auto& object : ropeInfoList)
    if (engine::SceneObject* live = object.Get()) scene().DestroyAfter(*live, kClearDelay);
  for (const auto& label : _ropeInfos)
    if (RopeInfo* live = label.Get()) scene().DestroyAfter(live->object(), kClearDelay);
  for (const auto& point : _ropePoints)
    if (RopePoint* live = point.Get()) scene().DestroyAfter(live->object(), kClearDelay);
  ropeInfoList.clear();
  _ropeInfos.clear();
  _ropePoints.clear();
}

void RopeSpawner::NoteShade(int gradient, int shade) {
  // The set is not emptied between stacks, so a shade met again in a later stack sends no second
  // event.
  if (!_shadesMade.insert({gradient, shade}).second) return;
  engine().PlayEvents().Send("shade", {{"gradient", std::int64_t{gradient}}, {"shade", std::int64_t{shade}}});
}

bool RopeSpawner::IsMultiple(int count, int rate) {
  if (rate == 0) return false;
  if (rate == -1) return true;  // also keeps INT_MIN % -1 from overflowing
  return count % rate == 0;
}

void RopeSpawner::ResetColorCounts() {
  ropeGradientColorChangeCount = 0;
  ropeMainColorChangeCount = 0;
}

// Takes one step per call. With a gradient rate of 2, counts 2, 4, 6 and 8 move to shades 1 to 4,
// and count 10 returns to shade 0 of the next gradient. A count of 0 restarts the shade but keeps
// the gradient.
void RopeSpawner::ArrangeRopeColorCountFor(int n) {
  if (n == 0) {
    ropeGradientColorChangeCount = 0;
  } else {
    if (IsMultiple(n, ropeGradientColorChangeRate)) ++ropeGradientColorChangeCount;
    if (ropeGradientColorChangeCount == kShadesPerGradient) {
      ropeGradientColorChangeCount = 0;
      ++ropeMainColorChangeCount;
    }
  }
  // ropeMainColorChangeRate is the number of gradients used before the schedule starts over: with
  // 3, gradients 0 to 2 take turns. At 0 both counters stay 0.
  if (ropeMainColorChangeCount >= ropeMainColorChangeRate) ResetColorCounts();
}

void RopeSpawner::ArrangeRopeTicknessFor(int n) {
  if (n == 0) {
    ropeTicknessChangeCount = 0;
  } else if (IsMultiple(n, ropeTicknessChangeRate)) {
    ++ropeTicknessChangeCount;
  }
  // Wraps to the first thickness after the last; with an empty list the counter stays 0.
  if (ropeTicknessChangeCount >= static_cast<int>(ropeBluePrints.size())) ropeTicknessChangeCount = 0;
}

engine::Color RopeSpawner::GetRopeColor(int ropeMainColorId, int ropeGradientID) const {
  const auto& gradients = ropeColors.ropeGradientColorList;
  // The signs are tested before the casts, since a negative index would turn into a huge unsigned
  // one. A pair outside the table gives white, so a table smaller than the schedule still yields a
  // colour.
  const bool inside = ropeMainColorId >= 0 && static_cast<std::size_t>(ropeMainColorId) < gradients.size() &&
                      ropeGradientID >= 0 &&
                      static_cast<std::size_t>(ropeGradientID) < gradients[static_cast<std::size_t>(ropeMainColorId)].ropeGradientColors.size();
  if (!inside) {
    engine::Log::Warning("RopeSpawner: no colour at gradient " + std::to_string(ropeMainColorId) + ", shade " +
                         std::to_string(ropeGradientID) + "; using white");
    return engine::colors::kWhite;
  }
  return gradients[static_cast<std::size_t>(ropeMainColorId)].ropeGradientColors[static_cast<std::size_t>(ropeGradientID)];
}
