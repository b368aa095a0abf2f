/*
 * Forwards colours, tension and label numbers to the components linked to the rope; a link that
 * does not resolve turns the call into a no-op.
 */
#include "gameplay/rope.h"

#include "gameplay/meter.h"
#include "gameplay/rope_tension_controller.h"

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

// A total ball value of 50 gives a bend compliance of 0.5, so a heavier load makes the rope bend
// more easily.
void Rope::SetRopeTension(float totalBallValue) {
  if (rope::SimulatedRope* simulated = rope.Get()) simulated->SetBendCompliance(totalBallValue / 100.0f);
}

void Rope::SetMeterText(int ropeId) {
  if (Meter* label = meter.Get()) label->SetMeterText(ropeId);
}
