/*
 * Checks the contact lists the solver hands to its listeners. One test follows a contact from its
 * indices back to the collider's owner and to the rope particle; the others check when listeners
 * are called, with nothing near the rope and after removal. Listeners run during the scene's step
 * and fill locals that the tests examine afterwards.
 */
#include <gtest/gtest.h>

#include "support/rope_test.h"

namespace rope::test {
namespace {

class RopeContactEvent : public test_support::RopeTest {
 protected:
  int ballOwner = 0;  // stands in for the ball's component
  int wallOwner = 0;
};

TEST_F(RopeContactEvent, NamesTheParticleAndTheBallLyingOnTheRope) {
  RopeActor& rope = HangRope(3.0f, 0.6f, 60);
  physics::BoxDef wall;
  wall.center = {10.0f, 0.0f, 0.0f};
  wall.owner = &wallOwner;
  world.CreateBox(wall);
  const physics::SphereId ball = DropBall({0.9f, 0.5f, 0.0f}, glm::vec3(0.0f), 1.0f, &ballOwner);
  Run(3.0f);

  // Subscribing after the settling keeps the count to the single step below. The span only views
  // the contacts, so the listener copies them for later.
  int events = 0;
  std::vector<Contact> received;
  solver.AddContactListener([&](const Solver& sender, std::span<const Contact> contacts) {
    EXPECT_EQ(&sender, &solver);
    ++events;
    received.assign(contacts.begin(), contacts.end());
  });
  scene.Step();
  ASSERT_EQ(events, 1);

  const Contact* touching = nullptr;
  for (const Contact& contact : received) {
    if (contact.distance < 0.01f && (touching == nullptr || contact.distance < touching->distance)) {
      touching = &contact;
    }
  }
  ASSERT_NE(touching, nullptr);
  const physics::ColliderHandle* collider = solver.ColliderWorld().Get(touching->colliderIndex);
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->owner, &ballOwner);
  EXPECT_EQ(touching->colliderIndex, world.ColliderIndex(ball));

  // The simplex index leads to a solver particle, and that to an actor and an index inside it; the
  // last check goes back through the rope's own table.
  const int particle = solver.Simplices()[static_cast<std::size_t>(touching->simplexIndex)];
  const ParticleInActor owner = solver.ParticleToActor()[static_cast<std::size_t>(particle)];
  EXPECT_EQ(owner.actor, &rope);
  // The touched particle is the one of the rope nearest the ball.
  int nearest = 0;
  for (int i = 1; i < rope.ParticleCount(); ++i) {
    if (glm::length(ParticleOf(rope, i) - world.Position(ball)) <
        glm::length(ParticleOf(rope, nearest) - world.Position(ball))) {
      nearest = i;
    }
  }
  EXPECT_EQ(owner.indexInActor, nearest);
  EXPECT_EQ(rope.SolverIndices()[static_cast<std::size_t>(owner.indexInActor)], particle);
}

TEST_F(RopeContactEvent, FarBallsGiveNoContactsAndRemovedListenersHearNothing) {
  HangRope(3.0f, 0.6f, 60);
  DropBall({0.0f, 5.0f, 0.0f}, glm::vec3(0.0f), 1.0f, &ballOwner);
  int events = 0;
  std::size_t contacts = 0;
  const int id = solver.AddContactListener([&](const Solver&, std::span<const Contact> list) {
    ++events;
    contacts += list.size();
  });
  scene.Step();
  // The event comes even with an empty list, so a call alone is no sign of touching.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(contacts, 0u);
  solver.RemoveContactListener(id);
  Run(2.0f);
  EXPECT_EQ(events, 1);
}

TEST_F(RopeContactEvent, ListenerMayUnsubscribeItselfDuringTheEvent) {
  HangRope(3.0f, 0.6f, 60);
  int events = 0;
  // The lambda holds id by reference because its value is known only once AddContactListener
  // returns; a copy would stay 0.
  int id = 0;
  id = solver.AddContactListener([&](const Solver&, std::span<const Contact>) {
    ++events;
    solver.RemoveContactListener(id);
  });
  Run(0.5f);
  EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace rope::test
