#pragma once
// Reads a simulated rope in tests: where its particles are drawn, and which element a tear took.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "rope/rope_blueprint.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace test_support {

// The rope's particles where the solver draws them this frame, in the rope's order.
inline std::vector<glm::vec3> ParticlesOf(const rope::SimulatedRope& rope) {
  std::vector<glm::vec3> points;
  const auto positions = rope.Solver()->RenderablePositions();
  for (const int index : rope.SolverIndices()) points.emplace_back(positions[static_cast<std::size_t>(index)]);
  return points;
}

// The element missing from a torn rope's list, given the list before the tear.
inline std::size_t TornElement(std::span<const rope::StructuralElement> before, const rope::SimulatedRope& torn) {
  const std::span<const rope::StructuralElement> after = torn.Elements();
  std::size_t element = 0;
  while (element < after.size() && after[element].particle1 == before[element].particle1) ++element;
  return element;
}

}  // namespace test_support
