#pragma once
// The scene's physics world: a component that owns the world and steps it at the engine's fixed
// rate. Rigid bodies and box colliders of the scene join it; one other solver (the rope solver)
// may couple to it and is then solved in the same substeps. After every step the moved bodies
// copy their state into their transforms.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "physics/scene/world_coupling.h"
#include "physics/world.h"
#include "physics/world_def.h"

namespace physics {

class RigidBody;

class WorldComponent : public engine::Component, public engine::FixedStepSystem {
 public:
  explicit WorldComponent(const WorldDef& def = {});
  ~WorldComponent() override;

  physics::World& World() { return *world_; }
  const physics::World& World() const { return *world_; }
  // Shared with a coupled solver, which must not outlive the world it steps in.
  const std::shared_ptr<physics::World>& SharedWorld() const { return world_; }

  // The collider component behind a collider index, or nullptr.
  engine::Component* ColliderOwner(int colliderIndex) const;

  // One coupling at a time; a second replaces the first.
  void Couple(WorldCoupling& coupling) { coupling_ = &coupling; }
  void Decouple(WorldCoupling& coupling);

  void FixedStep(float deltaTime) override;

  // Used by the scene's bodies.
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  std::shared_ptr<physics::World> world_;
  WorldCoupling* coupling_ = nullptr;
  std::vector<RigidBody*> bodies_;
};

// The physics world of a scene (the first one, made with the scene), or nullptr.
WorldComponent* FindWorld(const engine::Scene& scene);

}  // namespace physics
