#pragma once

#include <glm/vec3.hpp>

namespace rope {

class RopeActor;

enum class AttachmentType {
  kStatic,  // the group's particles are held at the target, immovable to everything else
};

// Pins one particle group of a rope to a target position. The engine wrapper copies the target
// transform's position in every frame before the step; within a step the particles move from
// the previous target to the new one across the substeps, so a sliding end point drags the rope
// smoothly. Every particle of the group is held at the target itself.
// The attachment and its rope may be destroyed in either order.
class ParticleAttachment {
 public:
  ParticleAttachment(RopeActor& actor, int groupIndex, const glm::vec3& target,
                     AttachmentType type = AttachmentType::kStatic);
  ~ParticleAttachment();
  ParticleAttachment(const ParticleAttachment&) = delete;
  ParticleAttachment& operator=(const ParticleAttachment&) = delete;

  void SetTarget(const glm::vec3& target) { target_ = target; }
  const glm::vec3& Target() const { return target_; }
  // Points the attachment at another group of its rope's current blueprint (after
  // RopeActor::SetBlueprint, for instance). A group number the blueprint lacks pins nothing.
  void SetGroup(int groupIndex);
  int Group() const { return group_; }
  AttachmentType Type() const { return type_; }
  RopeActor* Actor() const { return actor_; }

 private:
  friend class RopeActor;
  friend class Solver;

  RopeActor* actor_;
  int group_;
  AttachmentType type_;
  glm::vec3 target_;
  glm::vec3 previousTarget_{0.0f};
  bool bound_ = false;  // false until the solver has taken the particles' start positions
};

}  // namespace rope
