#include "gameplay/rope_cutter.h"

#include "engine/engine.h"

int RopeCutter::TearIndexFor(int elementCount) {
  const int last = elementCount - kEndMargin;  // exclusive
  if (last > kEndMargin) return engine().GetRandom().Range(kEndMargin, last);
  return elementCount > 0 ? elementCount / 2 : 0;
}

void RopeCutter::CutRope(rope::SimulatedRope& currentRope) {
  rope::SimulatedRope* own = rope.Get();
  if (!own) return;
  const int index = TearIndexFor(static_cast<int>(own->Elements().size()));
  CutRopeAtGivenPosition(index);
  own->SetBendCompliance(0.5f);
  if (engine::ParticleEffect* effect = ropeTearParticle.Get()) {
    rope::SolverComponent* solver = currentRope.Solver();
    const std::vector<rope::SimulatedRope*> actors = solver ? solver->Actors() : std::vector<rope::SimulatedRope*>{};
    effect->transform().SetPosition(GetTestParticlePosition(solver, actors.empty() ? nullptr : actors.front(), index));
    effect->Play();
  }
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
  const auto particle = static_cast<std::size_t>(indices[static_cast<std::size_t>(index)]);
  return particle < positions.size() ? glm::vec3(positions[particle]) : glm::vec3(0.0f);
}
