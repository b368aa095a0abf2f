#include "gfx/scene/rope_collector.h"

#include <algorithm>
#include <utility>

#include "engine/scene_object.h"
#include "gfx/scene/material_colors.h"
#include "gfx/scene/rope_runs.h"
#include "rope/scene/rope_attachment.h"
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

// Per particle of the rope (local index), how far to draw it from where the last step left it:
// an end pinned to a point that a tween has moved since then goes with its point, and the rope
// between follows in proportion (a free end stays), so a rope being stretched into place never
// shows a gap or a kink at its end point (the steps of a slow frame fall behind a fast slide).
std::vector<glm::vec3> PinnedEndOffsets(const rope::SimulatedRope& rope, std::size_t particles) {
  std::vector<glm::vec3> offsets;
  const rope::RopeBlueprint* blueprint = rope.Blueprint().get();
  if (!blueprint || particles < 2) return offsets;
  const std::span<const rope::ParticleGroup> groups = blueprint->Groups();
  // (particle index, offset) of each pin that moved; the two ends stay where nothing pins them.
  std::vector<std::pair<float, glm::vec3>> pins;
  for (const rope::RopeAttachment* attachment : rope.Attachments()) {
    const glm::vec3 moved = attachment->TargetMovedSinceStep();
    if (attachment->particleGroup < 0 || static_cast<std::size_t>(attachment->particleGroup) >= groups.size()) continue;
    const std::vector<int>& members = groups[static_cast<std::size_t>(attachment->particleGroup)].particleIndices;
    if (members.empty()) continue;
    float at = 0.0f;
    for (const int index : members) at += static_cast<float>(index);
    pins.emplace_back(at / static_cast<float>(members.size()), moved);
  }
  const bool anyMoved = std::any_of(pins.begin(), pins.end(), [](const auto& pin) { return pin.second != glm::vec3(0.0f); });
  if (!anyMoved) return offsets;
  const float last = static_cast<float>(particles - 1);
  std::sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (pins.front().first > 0.0f) pins.insert(pins.begin(), {0.0f, glm::vec3(0.0f)});
  if (pins.back().first < last) pins.emplace_back(last, glm::vec3(0.0f));
  offsets.resize(particles);
  std::size_t segment = 0;
  for (std::size_t i = 0; i < particles; ++i) {
    const float at = static_cast<float>(i);
    while (segment + 2 < pins.size() && at > pins[segment + 1].first) ++segment;
    const auto& [from, fromOffset] = pins[segment];
    const auto& [to, toOffset] = pins[segment + 1];
    const float share = to > from ? std::clamp((at - from) / (to - from), 0.0f, 1.0f) : 0.0f;
    offsets[i] = fromOffset + (toOffset - fromOffset) * share;
  }
  return offsets;
}

}  // namespace

void CollectRope(const engine::MeshRenderer& renderer, std::vector<RopeDesc>& out) {
  const rope::SimulatedRope* rope = renderer.object().Find<rope::SimulatedRope>();
  if (!rope || !rope->IsLoaded()) return;
  rope::SolverComponent& solver = *rope->Solver();
  const std::span<const int> indices = rope->SolverIndices();
  const std::span<const glm::vec4> positions = solver.RenderablePositions();
  const glm::mat4 toWorld = solver.transform().LocalToWorld();
  const RopeDesc style = StyleOf(renderer, *rope);
  const std::vector<glm::vec3> offsets = PinnedEndOffsets(*rope, indices.size());
  for (const ParticleRun& run : LinkedRuns(rope->Elements(), static_cast<int>(indices.size()))) {
    RopeDesc& desc = out.emplace_back(style);
    desc.points.reserve(static_cast<std::size_t>(run.last - run.first + 1));
    for (int i = run.first; i <= run.last; ++i) {
      const auto particle = static_cast<std::size_t>(indices[static_cast<std::size_t>(i)]);
      if (particle >= positions.size()) continue;
      glm::vec3 point = toWorld * glm::vec4(glm::vec3(positions[particle]), 1.0f);
      if (!offsets.empty()) point += offsets[static_cast<std::size_t>(i)];
      desc.points.emplace_back(point);
    }
    if (desc.points.size() < 2) out.pop_back();
  }
}

}  // namespace gfx
