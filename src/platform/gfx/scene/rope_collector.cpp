/*
 * Turns a simulated rope into tube descriptions, one for each stretch of particles still joined.
 * The style is read once and copied into each description, then the points are filled in by going
 * from rope order through the solver's indices to positions, and from solver space to world space.
 */
#include "gfx/scene/rope_collector.h"

#include "engine/scene_object.h"
#include "gfx/scene/material_colors.h"
#include "gfx/scene/rope_runs.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace gfx {
namespace {

// Without a blueprint a rope still shows, as thin as the game's thinnest.
constexpr float kFallbackRadius = 0.05f;
// The rim stays narrow when the material does not say otherwise.
constexpr float kFallbackFresnelPower = 4.0f;

RopeDesc StyleOf(const engine::MeshRenderer& renderer, const rope::SimulatedRope& rope) {
  const engine::Material* material = renderer.DrawMaterial().get();
  RopeDesc desc;
  desc.radius = rope.Blueprint() ? rope.Blueprint()->Thickness() : kFallbackRadius;
  // Each colour falls back on the one before: "_BaseColor" on the main colour, and the fresnel
  // colour on the resulting base.
  desc.baseColor = MaterialColor(material, "_BaseColor", MainColorOf(material));
  desc.fresnelColor = MaterialColor(material, "_FresnelColor", desc.baseColor);
  desc.fresnelPower = MaterialFloat(material, "_FresnelPower", kFallbackFresnelPower);
  return desc;
}

}  // namespace

void CollectRope(const engine::MeshRenderer& renderer, std::vector<RopeDesc>& out) {
  const rope::SimulatedRope* rope = renderer.object().Find<rope::SimulatedRope>();
  if (!rope || !rope->IsLoaded()) return;
  // The IsLoaded check above has to come before this dereference.
  rope::SolverComponent& solver = *rope->Solver();
  const std::span<const int> indices = rope->SolverIndices();
  const std::span<const glm::vec4> positions = solver.RenderablePositions();
  const glm::mat4 toWorld = solver.transform().LocalToWorld();
  const RopeDesc style = StyleOf(renderer, *rope);
  for (const ParticleRun& run : LinkedRuns(rope->Elements(), static_cast<int>(indices.size()))) {
    RopeDesc& desc = out.emplace_back(style);
    desc.points.reserve(static_cast<std::size_t>(run.last - run.first + 1));
    for (int i = run.first; i <= run.last; ++i) {
      const auto particle = static_cast<std::size_t>(indices[static_cast<std::size_t>(i)]);
      // A negative index becomes a huge value in the cast, so this one test catches both ends. The
      // points on either side of a skipped particle are then joined directly.
      if (particle >= positions.size()) continue;
      desc.points.emplace_back(toWorld * glm::vec4(glm::vec3(positions[particle]), 1.0f));
    }
    // A tube needs two points. desc refers to the element removed here, so it must not be used
    // afterwards.
    if (desc.points.size() < 2) out.pop_back();
  }
}

}  // namespace gfx
