/*
 * Picks a structural element, works out its position, tears the rope there and then plays the
 * effect at that position. Positions take two lookups, from the rope's own particle index to the
 * solver's index and from there to the solver's position.
 */
#include "gameplay/rope_cutter.h"

#include "engine/engine.h"

int RopeCutter::TearIndexFor(int elementCount) {
  // With 40 elements the limit is 33 and the tear falls on 7 to 32. With 14 the limit is 7, which
  // leaves no range, so element 7 is torn.
  const int last = elementCount - kEndMargin;  // exclusive
  if (last > kEndMargin) return engine().GetRandom().Range(kEndMargin, last);
  return elementCount > 0 ? elementCount / 2 : 0;
}

// The argument is not used; the rope torn is the one linked to this component.
void RopeCutter::CutRope(rope::SimulatedRope&) {
  rope::SimulatedRope* own = rope.Get();
  if (!own) return;
  const int index = TearIndexFor(static_cast<int>(own->Elements().size()));
  // Read before the tear: the effect goes where the torn element was, on this rope. (The
  // solver's first rope may still be the rope torn before, while it falls away.)
  const glm::vec3 tearPoint = TearPoint(*own, index);
  CutRopeAtGivenPosition(index);
  own->SetBendCompliance(0.5f);
  if (engine::ParticleEffect* effect = ropeTearParticle.Get()) {
    effect->transform().SetPosition(tearPoint);
    effect->Play();
  }
}

glm::vec3 RopeCutter::TearPoint(rope::SimulatedRope& torn, int element) const {
  const std::span<const rope::StructuralElement> elements = torn.Elements();
  // An empty rope arrives here with index 0 and gets the rope's own position instead.
  if (element < 0 || static_cast<std::size_t>(element) >= elements.size()) return torn.transform().Position();
  const rope::StructuralElement& cut = elements[static_cast<std::size_t>(element)];
  rope::SolverComponent* solver = torn.Solver();
  return 0.5f * (GetTestParticlePosition(solver, &torn, cut.particle1) + GetTestParticlePosition(solver, &torn, cut.particle2));
}

void RopeCutter::CutRopeAtGivenPosition(int index) {
  if (rope::SimulatedRope* own = rope.Get()) own->Tear(index);
}

glm::vec3 RopeCutter::GetTestParticlePosition(rope::SolverComponent* solver, rope::SimulatedRope* actor,
                                              int index) const {
  if (!solver || !actor) return glm::vec3(0.0f);
  const std::span<const int> indices = actor->SolverIndices();
  if (index < 0 || static_cast<std::size_t>(index) >= indices.size()) return glm::vec3(0.0f);
  const std::span<glm::vec4> positions = solver->RenderablePositions();
  // A negative solver index becomes a huge unsigned number here, so the size test below rejects it
  // too and the zero vector is returned.
  const auto particle = static_cast<std::size_t>(indices[static_cast<std::size_t>(index)]);
  return particle < positions.size() ? glm::vec3(positions[particle]) : glm::vec3(0.0f);
}
