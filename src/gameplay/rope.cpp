/*
 * Passes requests about one rope on to the parts it links to: material, simulated rope, labels and
 * end points. Each part is held by a Ref and looked up at the moment of use, so a call whose part
 * is unset or already destroyed does nothing.
 */
#include "gameplay/rope.h"

#include "engine/engine.h"
#include "gameplay/meter.h"
#include "gameplay/rope_info.h"
#include "gameplay/rope_point.h"
#include "gameplay/rope_tension_controller.h"

namespace {

void SlideAndDestroy(engine::Transform& point, float toX, float seconds) {
  // The callback keeps a Ref because the end point may be destroyed before the slide ends; Get
  // then yields null and nothing is destroyed twice.
  engine::Ref<engine::SceneObject> object(point.object());
  point.object().scene().engine().Tweens().MoveX(point, toX, seconds).OnComplete([object] {
    if (engine::SceneObject* live = object.Get()) live->scene().DestroyAtFrameEnd(*live);
  });
}

}  // namespace

engine::MaterialPtr Rope::RopeMaterial() {
  engine::MeshRenderer* renderer = meshRenderer.Get();
  return renderer ? renderer->OwnMaterial() : nullptr;
}

void Rope::SetRopeColor(engine::Color color) {
  if (engine::MaterialPtr material = RopeMaterial()) material->SetColor("_BaseColor", color);
}

void Rope::SetFresnelColor(engine::Color color) {
  if (engine::MaterialPtr material = RopeMaterial()) material->SetColor("_FresnelColor", color);
}

// The ball value sets how easily the rope bends: 250 gives a compliance of 2.5.
void Rope::SetRopeTension(float totalBallValue) {
  if (rope::SimulatedRope* simulated = rope.Get()) simulated->SetBendCompliance(totalBallValue / 100.0f);
}

void Rope::SetMeterText(int ropeId) {
  if (Meter* label = meter.Get()) label->SetMeterText(ropeId);
}

void Rope::ShowRemainingResistance(bool on) {
  if (RopeInfo* label = ropeInfo.Get()) label->canSetText = on;
}

void Rope::DropLabelAfter(float seconds) {
  if (RopeInfo* label = ropeInfo.Get()) scene().DestroyAfter(label->object(), seconds);
}

void Rope::SlideEndPointsApart(float distance, float seconds) {
  if (RopePoint* first = ropePoint1.Get())
    SlideAndDestroy(first->transform(), first->transform().Position().x - distance, seconds);
  if (RopePoint* second = ropePoint2.Get())
    SlideAndDestroy(second->transform(), second->transform().Position().x + distance, seconds);
}
