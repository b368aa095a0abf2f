#pragma once
// A rope of the stack: its identity, resistance and links to its end points and label.
#include <cstdint>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "rope/scene/simulated_rope.h"

class Meter;
class RopeInfo;
class RopePoint;

class Rope : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  int iD = 0;
  std::int32_t ropeResistance = 0;
  engine::Ref<engine::ParticleEffect> ropeSellParticle;
  engine::Ref<engine::ParticleEffectRenderer> ropeTearParticle;
  engine::Ref<engine::ParticleEffectRenderer> ropeTearSubParticle;
  engine::Ref<rope::SimulatedRope> rope;
  engine::Ref<RopePoint> ropePoint1;
  engine::Ref<RopePoint> ropePoint2;
  engine::Ref<RopeInfo> ropeInfo;
  engine::Ref<Meter> meter;
  float ropeParticleMass = 0.0f;

  void SetID(int id) { iD = id; }
  int GetID() const { return iD; }
  void SetRopeResistance(std::int32_t resistance) { ropeResistance = resistance; }
  std::int32_t GetRopeResistance() const { return ropeResistance; }
  std::int32_t GetRopeResistanceRounded() const { return ropeResistance; }
  void SetRopeColor(engine::Color color);
  void SetFresnelColor(engine::Color color);
  void SetRopeTension(float totalBallValue);
  void SetMeterText(int ropeId);

  // The label counts down the resistance that is left while on (the rope is the current one).
  void ShowRemainingResistance(bool on);
  // The label goes this many seconds from now.
  void DropLabelAfter(float seconds);
  // Both end points slide `distance` outward over `seconds`, then go.
  void SlideEndPointsApart(float distance, float seconds);

 private:
  // The per-rope material (the tension controller's copy once it has taken it).
  engine::MaterialPtr RopeMaterial();
};
