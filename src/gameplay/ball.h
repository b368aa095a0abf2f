#pragma once
// A ball: launches itself downwards, falls onto the ropes, carries its cash value and on a sale
// flies off to the sell point and destroys itself.
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "physics/scene/rigid_body.h"

class Ball : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<physics::RigidBody> rigidbody;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  float force = 10.0f;
  std::int32_t ballValue = 0;
  std::int32_t kind = 0;  // the ball kind it was made as (kept with the unsold play)

  engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
  physics::RigidBody* Rigidbody() const { return rigidbody.Get(); }

  void SellBall(engine::Transform& startPoint);
  void AddForce(std::int32_t forcee);

 protected:
  void OnFirstFrame() override;
};
