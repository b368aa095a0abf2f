/*
 * Sets a ball falling at the speed in force, and on a sale makes its body kinematic and flies it
 * off in two chained tweens, a short hop in z and then a climb that ends in its destruction.
 */
#include "gameplay/ball.h"

#include "engine/engine.h"
#include "framework/utility/wrapping_int32.h"

using vesk::framework::utility::WrappingMul;

namespace {

constexpr float kHopZ = 1.5f;
constexpr float kHopSeconds = 0.1f;
constexpr float kFlightHeight = 20.0f;
constexpr float kFlightSeconds = 2.0f;

}  // namespace

void Ball::OnFirstFrame() {
  if (physics::RigidBody* body = rigidbody.Get()) body->SetVelocity({0.0f, -force, 0.0f});
}

void Ball::SellBall(engine::Transform& startPoint) {
  if (physics::RigidBody* body = rigidbody.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetLocks({.x = true});
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  // The tweens outlast this call, so the callbacks hold Refs and look the ball up again, as it may
  // be gone by then.
  engine::Ref<Ball> self(this);
  engine::Ref<engine::Transform> sellPoint(startPoint);
  tween::Tweens& tweens = engine().Tweens();
  tweens.MoveZ(transform(), transform().Position().z + kHopZ, kHopSeconds)
      .SetEase(tween::Ease::InOutBounce)
      .OnComplete([self, sellPoint, &tweens] {
        Ball* ball = self.Get();
        if (!ball) return;
        // A sell point at y 3 gives 23; if it has gone, the climb is measured from the ball's own
        // height.
        const float targetY = (sellPoint ? sellPoint->Position().y : ball->transform().Position().y) + kFlightHeight;
        tweens.MoveY(ball->transform(), targetY, kFlightSeconds).OnComplete([self] {
          if (Ball* flown = self.Get()) flown->scene().DestroyAtFrameEnd(flown->object());
        });
      });
}

// Sets the velocity outright instead of adding to it: forcee 3 with ballValue 5 gives a speed of
// 15 downwards.
void Ball::AddForce(std::int32_t forcee) {
  const std::int32_t speed = WrappingMul(forcee, ballValue);
  if (physics::RigidBody* body = rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f, -1.0f, 0.0f) * static_cast<float>(speed));
}
