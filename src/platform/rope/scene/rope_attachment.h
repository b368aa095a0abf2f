#pragma once
// Pins a particle group of the simulated rope on the same object to a target transform. Static
// attachments hold the group's particles at the target, immovable to everything else.
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "rope/particle_attachment.h"

namespace rope {

class SimulatedRope;

class RopeAttachment : public engine::Component {
 public:
  enum class Type { Static };

  engine::Ref<engine::Transform> target;
  int particleGroup = 0;  // index into the rope blueprint's groups
  Type type = Type::Static;

  // Points the attachment at a target and a group (of the rope's current blueprint).
  void Point(engine::Transform* newTarget, int group);

  // Used by the rope: the core attachment lives while the rope's actor does.
  void CreateCore(RopeActor& actor);
  void DropCore() { core_.reset(); }
  void SyncTarget();
  ParticleAttachment* Core() const { return core_.get(); }
  // How far the target has moved since the last step pinned the group there (a tween moves it
  // after the frame's steps): a picture drawn now shows the group this much further on.
  glm::vec3 TargetMovedSinceStep() const;

 protected:
  void OnCreated() override;
  void OnDestroying() override;

 private:
  engine::Ref<SimulatedRope> rope_;
  std::unique_ptr<ParticleAttachment> core_;
};

}  // namespace rope
