/*
 * Ties an attachment and its rope together by raw pointers on both sides, which each destructor
 * clears.
 */
#include "rope/particle_attachment.h"

#include <algorithm>

#include "rope/rope_actor.h"

namespace rope {

ParticleAttachment::ParticleAttachment(RopeActor& actor, int groupIndex, const glm::vec3& target, AttachmentType type)
    : actor_(&actor), group_(groupIndex), type_(type), target_(target) {
  actor.attachments_.push_back(this);
}

ParticleAttachment::~ParticleAttachment() {
  // Already null when the rope went first.
  if (actor_ != nullptr) {
    std::erase(actor_->attachments_, this);
  }
}

void ParticleAttachment::SetGroup(int groupIndex) {
  group_ = groupIndex;
  bound_ = false;
}

}  // namespace rope
