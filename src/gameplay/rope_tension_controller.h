#pragma once
// Shades a rope as it nears its breaking point (fresnel rim from the rope's own colour towards a
// warning colour, fresnel power falling) and measures its stretch as the tension factor that the
// end points follow. Owns the rope's per-rope material copy.
#include "engine/color.h"
#include "engine/component.h"
#include "engine/material.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "rope/scene/simulated_rope.h"

class RopeTensionController : public engine::Component {
 public:
  float minTension = 0.0f;
  float maxTension = 0.2f;
  float clampValue = 1.0f;
  engine::Color normalColor{0, 0, 0, 0};
  engine::Color tensionColor{0, 0, 0, 0};
  float minFresnelPower = 0.0f;
  float maxFresnelPower = 0.0f;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  float ropeMexTension = 0.0f;
  engine::MaterialPtr localMaterial;
  float ropeTension = 0.0f;
  bool checkTension = false;
  float tensionMultiplier = 1.0f;
  bool canChangeColor = false;
  engine::Color color{1, 1, 1, 1};

  // Measures the strain and shades the rope by f (clamped to [0, 1]).
  void TensionCalculationAtLowerValue(float tensionFactor);
  bool CalculateRopeCutAble(int ballValue, int ropeTensionValue) const;
  float ReturnTensionFactor() const { return _tensionFactor; }
  float ReturnRopeTension() const { return ropeTension; }
  float ReturnTensionFactorRounded() const { return _tensionFactor * 10.0f; }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroying() override;

 private:
  engine::Ref<rope::SimulatedRope> rope;
  float _tensionFactor = 0.0f;
};
