#pragma once
// Tears its rope at a random element away from both ends, slackens it and plays the tear effect
// at the cut.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

class RopeCutter : public engine::Component {
 public:
  engine::Ref<rope::SimulatedRope> rope;
  engine::Ref<engine::ParticleEffect> ropeTearParticle;

  // No tear falls within this many elements of either end.
  static constexpr int kEndMargin = 7;

  // Tears the cutter's own rope (the play controller passes that same rope) and plays the tear
  // effect at the tear.
  void CutRope(rope::SimulatedRope& currentRope);
  glm::vec3 GetTestParticlePosition(rope::SolverComponent* solver, rope::SimulatedRope* actor, int index) const;
  // The element a tear of an n-element rope falls at; n below 15 leaves no room between the
  // margins, and the middle element is torn instead.
  int TearIndexFor(int elementCount);

 private:
  void CutRopeAtGivenPosition(int index);
  // The middle of the rope's structural element, where a tear there falls.
  glm::vec3 TearPoint(rope::SimulatedRope& torn, int element) const;
};
