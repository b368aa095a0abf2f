/*
 * Finds the rope on creation, then on each draw call turns its particles' solver-space positions
 * and velocities into world-space rays.
 */
#include "gameplay/velocity_visualizer.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "rope/scene/solver_component.h"

void VelocityVisualizer::OnCreated() { actor = object().Find<rope::SimulatedRope>(); }

void VelocityVisualizer::DrawGizmos(const DrawRay& drawRay) const {
  const rope::SimulatedRope* rope = actor.Get();
  if (!rope || !rope->IsLoaded() || !drawRay) return;
  rope::SolverComponent* solver = rope->Solver();
  const glm::mat4 toWorld = solver->transform().LocalToWorld();
  const auto positions = solver->Core().Positions();
  const auto velocities = solver->Core().Velocities();
  const float step = engine().GetTime().FixedStep();
  // The solver's arrays are addressed by solver index, so the rope's own particles are reached
  // through this list.
  for (int index : rope->SolverIndices()) {
    const auto i = static_cast<std::size_t>(index);
    const glm::vec3 from = glm::vec3(toWorld * glm::vec4(positions[i], 1.0f));
    // A w of 0 leaves out the translation; speed 2 with a 0.02 step gives length 0.04 before
    // scaling.
    const glm::vec3 along = glm::vec3(toWorld * glm::vec4(velocities[i] * step, 0.0f));
    drawRay(from, along, {1.0f, 0.0f, 0.0f, 1.0f});
  }
}
