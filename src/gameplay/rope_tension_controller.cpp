/*
 * Measures how far a rope is stretched and tints its material. Creation finds the rope and
 * material, the first frame sets the unstressed look, and each calculation stores the strain that
 * the cut test reads.
 */
#include "gameplay/rope_tension_controller.h"

#include <algorithm>

#include "engine/scene_object.h"

void RopeTensionController::OnCreated() {
  rope = object().Find<rope::SimulatedRope>();
  if (engine::MeshRenderer* renderer = meshRenderer.Get()) localMaterial = renderer->OwnMaterial();
  checkTension = false;
}

void RopeTensionController::OnFirstFrame() {
  if (!localMaterial) return;
  localMaterial->SetFloat("_FresnelPower", maxFresnelPower);
  localMaterial->SetColor("_FresnelColor", normalColor);
}

void RopeTensionController::OnDestroying() { localMaterial.reset(); }

void RopeTensionController::TensionCalculationAtLowerValue(float tensionFactor) {
  const rope::SimulatedRope* simulated = rope.Get();
  if (!simulated) return;
  const float restLength = simulated->RestLength();
  const float k = std::min(restLength, clampValue);
  // Also rejects a NaN rest length, and keeps the division below positive.
  if (!(k > 0.0f)) return;
  const float strain = simulated->CalculateLength() / restLength - 1.0f;
  // Not clamped: with k 1, multiplier 1 and limits 0 and 0.2, strain 0.1 gives 0.5. The shading
  // below uses the parameter instead.
  _tensionFactor = k * ((tensionMultiplier * strain - minTension) / (maxTension - minTension));
  const float t = std::clamp(tensionFactor, 0.0f, 1.0f);
  if (localMaterial) {
    localMaterial->SetFloat("_FresnelPower", maxFresnelPower + t * (minFresnelPower - maxFresnelPower));
    localMaterial->SetColor("_FresnelColor", normalColor + (tensionColor - normalColor) * t);
  }
  ropeMexTension = strain;
  ropeTension = strain;
}

bool RopeTensionController::CalculateRopeCutAble(int ballValue, int ropeTensionValue) const {
  // Strain above 1 means more than twice the rest length.
  return ballValue >= ropeTensionValue && ropeMexTension > 1.0f;
}
