/*
 * Copies local poses and rope particle positions, mixes those copies into the live scene for
 * drawing, then writes the live values back. Blend records each value it overwrites, and Restore
 * replays those records, so the two must come in pairs: a second Blend first would drop the
 * records and take the mixed scene for the present. Kept entries hold raw pointers, so their life
 * token is checked before the pointer is followed.
 */
#include "gfx/scene/step_poses.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace gfx {

void StepPoses::Keep(const engine::Scene& scene, double gameSeconds) {
  kept_ = true;
  keptSeconds_ = gameSeconds;
  objects_.clear();
  for (engine::SceneObject* object : scene.Objects()) {
    engine::Transform& transform = object->transform();
    objects_.push_back({transform.Token(), &transform, transform.LocalPose()});
  }
  KeepRopes(scene);
}

void StepPoses::KeepRopes(const engine::Scene& scene) {
  // Searching the scene is repeated only when the scene or its contents version differs; both are
  // compared because two scenes could share a version number.
  if (ropeListScene_ != &scene || ropeListVersion_ != scene.ContentsVersion()) {
    ropeList_ = scene.FindAll<rope::SimulatedRope>();
    ropeListScene_ = &scene;
    ropeListVersion_ = scene.ContentsVersion();
  }
  std::size_t used = 0;
  for (rope::SimulatedRope* rope : ropeList_) {
    if (!rope->Alive() || !rope->IsLoaded()) continue;
    if (used == ropes_.size()) ropes_.emplace_back();
    RopePoints& kept = ropes_[used++];  // reuses the storage of the last frame's
    kept.token = rope->Token();
    kept.rope = rope;
    const std::span<const glm::vec4> positions = rope->Solver()->RenderablePositions();
    kept.points.clear();
    // An index outside the solver's positions still adds a point, keeping points[i] paired with
    // the i-th index for BlendRopes.
    for (const int particle : rope->SolverIndices())
      kept.points.push_back(static_cast<std::size_t>(particle) < positions.size() ? positions[static_cast<std::size_t>(particle)]
                                                                                 : glm::vec4(0.0f));
  }
  // Drops entries left from a frame with more ropes, which would otherwise be blended from stale
  // points.
  ropes_.resize(used);
}

double StepPoses::Blend(double alpha, double now) {
  movedObjects_.clear();
  movedParticles_.clear();
  // Written as a negation so a NaN alpha also leaves the scene alone; the lists are already empty,
  // so Restore then does nothing.
  if (!kept_ || !(alpha < 1.0)) return now;
  const float a = static_cast<float>(glm::clamp(alpha, 0.0, 1.0));
  for (const ObjectPose& kept : objects_) {
    if (!kept.token->alive) continue;
    const engine::Transform::Pose present = kept.transform->LocalPose();
    if (present == kept.pose) continue;
    movedObjects_.push_back({kept.token, kept.transform, present});
    kept.transform->SetLocalPose({glm::mix(kept.pose.position, present.position, a),
                                  glm::slerp(kept.pose.rotation, present.rotation, a),
                                  glm::mix(kept.pose.scale, present.scale, a)});
  }
  BlendRopes(a);
  // Kept at 10.0 s with now 10.2 s, an alpha of 0.25 gives 10.05 s.
  return keptSeconds_ + (now - keptSeconds_) * static_cast<double>(a);
}

void StepPoses::BlendRopes(float alpha) {
  for (const RopePoints& kept : ropes_) {
    if (!kept.token->alive || !kept.rope->IsLoaded()) continue;
    const std::span<const int> indices = kept.rope->SolverIndices();
    if (indices.size() != kept.points.size()) continue;
    const std::span<glm::vec4> positions = kept.rope->Solver()->RenderablePositions();
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const auto particle = static_cast<std::size_t>(indices[i]);
      if (particle >= positions.size()) continue;
      glm::vec4& at = positions[particle];
      if (at == kept.points[i]) continue;
      // Restore writes through this address, so the solver's positions must not be reallocated
      // before then.
      movedParticles_.push_back({&at, at});
      at = glm::mix(kept.points[i], at, alpha);
    }
  }
}

void StepPoses::Restore() {
  for (const ObjectPose& moved : movedObjects_) moved.transform->SetLocalPose(moved.pose);
  for (const MovedParticle& moved : movedParticles_) *moved.at = moved.present;
  movedObjects_.clear();
  movedParticles_.clear();
}

}  // namespace gfx
