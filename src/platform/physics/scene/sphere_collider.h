#pragma once
// The collider of a ball: a sphere of this radius around the object. The rigid body on the same
// object gives it to the physics world; the collider world then names this component as the
// owner of the ball's collider index.
#include "engine/component.h"

namespace physics {

class SphereCollider : public engine::Component {
 public:
  float radius = 0.12f;
};

}  // namespace physics
