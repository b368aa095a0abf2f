#pragma once
// A rope end point: the rope is attached to it, and once the rope is placed it turns about z
// with the rope's tension.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "rope/scene/simulated_rope.h"

class RopeTensionController;

class RopePoint : public engine::Component {
 public:
  engine::Ref<RopeTensionController> tensionController;
  engine::Ref<rope::SimulatedRope> rope;
  float minRotation = 0.0f;
  float maxRotation = 360.0f;
  float rotationZ = 0.0f;
  bool canRotate = false;

  void RotateWithTension();
  engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }
  engine::Ref<engine::MeshRenderer> _meshRenderer;

 protected:
  void OnFrame() override;
};
