/*
 * Maps the controller's tension factor linearly to an angle about z, on each frame once canRotate
 * is set.
 */
#include "gameplay/rope_point.h"

#include <algorithm>

#include "engine/transform.h"
#include "gameplay/rope_tension_controller.h"

void RopePoint::OnFrame() {
  if (canRotate) RotateWithTension();
}

void RopePoint::RotateWithTension() {
  const RopeTensionController* controller = tensionController.Get();
  const float factor = std::clamp(controller ? controller->ReturnTensionFactor() : 0.0f, 0.0f, 1.0f);
  // From -10 to -50 a factor of 0.5 gives -30; without a controller the factor is 0 and the angle
  // is minRotation.
  rotationZ = minRotation + (maxRotation - minRotation) * factor;
  transform().SetRotation(engine::AngleAxisDegrees(rotationZ, {0.0f, 0.0f, 1.0f}));
}
