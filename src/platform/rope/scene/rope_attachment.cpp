/*
 * Connects an attachment to its object's rope and forwards target changes to the core attachment.
 * It binds on creation and unbinds before dropping the core on destruction; while no core exists,
 * Point only stores its values for CreateCore to use.
 */
#include "rope/scene/rope_attachment.h"

#include "engine/scene_object.h"
#include "rope/scene/simulated_rope.h"

namespace rope {

void RopeAttachment::OnCreated() {
  rope_ = object().Find<SimulatedRope>();
  if (SimulatedRope* rope = rope_.Get()) rope->Bind(*this);
}

void RopeAttachment::OnDestroying() {
  if (SimulatedRope* rope = rope_.Get()) rope->Unbind(*this);
  core_.reset();
}

void RopeAttachment::Point(engine::Transform* newTarget, int group) {
  target = newTarget;
  particleGroup = group;
  if (core_) {
    core_->SetGroup(group);
    SyncTarget();
  }
}

void RopeAttachment::CreateCore(RopeActor& actor) {
  // Without a target, the group is pinned where this object stands now; SyncTarget does not follow
  // later moves.
  const glm::vec3 at = target ? target->Position() : transform().Position();
  core_ = std::make_unique<ParticleAttachment>(actor, particleGroup, at, AttachmentType::kStatic);
}

glm::vec3 RopeAttachment::TargetMovedSinceStep() const {
  if (!core_ || !target) return glm::vec3(0.0f);
  return target->Position() - core_->Target();
}

void RopeAttachment::SyncTarget() {
  // A destroyed target leaves the group where it was last held.
  if (core_ && target) core_->SetTarget(target->Position());
}

}  // namespace rope
