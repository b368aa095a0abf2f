/*
 * Feeds hand-made solver contacts to the rope collision checker and reads the outcome from the
 * flags and counters left on the manager. The fixture waits for a running play, picks a ball
 * collider, a wall collider and a simplex of the front rope, and resets manager state that the
 * tests read. Contacts go straight to the handler, so most results are checked before another
 * frame runs. A counting touch disarms the checker, so it must be armed again before the next
 * send.
 */
#include <cmath>

#include "engine/scene.h"
#include "gameplay/rope.h"
#include "gameplay/rope_collision_checker.h"
#include "physics/scene/box_collider.h"
#include "physics/scene/sphere_collider.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

class ContactTest : public PlayTest {
 protected:
  void SetUp() override {
    LaunchPlay();
    ASSERT_TRUE(FramesUntil([&] { return manager().ropes.size() == 3 && balls().LiveBallCount() > 0; }, 300));
    solver = eng().GetScene().FindFirst<rope::SolverComponent>();
    checker = eng().GetScene().FindFirst<RopeCollisionChecker>();
    ballCollider = FindCollider([](engine::Component* c) { return dynamic_cast<physics::SphereCollider*>(c) != nullptr; });
    wallCollider = FindCollider([](engine::Component* c) { return dynamic_cast<physics::BoxCollider*>(c) != nullptr; });
    // The current rope's third particle, as a simplex.
    rope::SimulatedRope& current = *manager().ropes.front();
    particle = current.SolverIndices()[2];
    // A contact names a simplex, not a particle, so the particle's place in the solver's simplex
    // list serves as the index.
    const auto simplices = solver->Simplices();
    simplex = static_cast<int>(std::find(simplices.begin(), simplices.end(), particle) - simplices.begin());
    ropeId = current.object().Find<Rope>()->iD;
    // The play has already been running, so its state is put back to a known start: nothing
    // counted, the checker armed and -1 for no rope named.
    manager().ballCountLimit = 0;
    manager().canCountBallValue = false;
    manager().canCheckRopeCollision = true;
    manager().currentRopeId = -1;
  }
  // Walks the collider slots, skips those without an owner and returns the first index whose owner
  // passes the test, or -1 when none does.
  template <class Test>
  int FindCollider(Test test) {
    for (int i = 0; i < solver->Core().ColliderWorld().Capacity(); ++i)
      if (engine::Component* owner = solver->ColliderOwner(i); owner && test(owner)) return i;
    return -1;
  }
  void Send(std::vector<rope::Contact> contacts) { checker->Solver_OnCollision(*solver, contacts); }
  rope::Contact Touch(float distance, int collider) {
    rope::Contact contact;
    contact.distance = distance;
    contact.simplexIndex = simplex;
    contact.colliderIndex = collider;
    return contact;
  }

  rope::SolverComponent* solver = nullptr;
  RopeCollisionChecker* checker = nullptr;
  int ballCollider = -1, wallCollider = -1, particle = -1, simplex = -1, ropeId = 0;
};

TEST_F(ContactTest, TouchCountsBelowOneCentimetreComparedInDouble) {
  ASSERT_GE(ballCollider, 0);
  // 0.01f widens to about 0.0099999998 and is below the double 0.01, while the next float, about
  // 0.0100000007, is not. Compared as floats, 0.01f would equal the limit and not count.
  const std::pair<float, bool> cases[] = {
      {0.01f, true},  // the float nearest 0.01 lies just below it
      {std::nextafter(0.01f, 1.0f), false},
      {-0.05f, true},
  };
  for (auto [distance, counts] : cases) {
    SCOPED_TRACE(distance);
    // The first case counts and disarms the checker, so without arming it again the later cases
    // would be ignored.
    manager().canCheckRopeCollision = true;
    manager().canCalculateBallValue = false;
    Send({Touch(distance, ballCollider)});
    EXPECT_EQ(manager().canCalculateBallValue, counts);
    EXPECT_EQ(manager().canCheckRopeCollision, !counts);
  }
}

TEST_F(ContactTest, TwoBallsInOneEventCountTwiceAndStartCountingOnce) {
  rope::Contact second = Touch(0.0f, ballCollider);
  const int otherParticle = manager().ropes.front()->SolverIndices()[5];
  const auto simplices = solver->Simplices();
  second.simplexIndex = static_cast<int>(std::find(simplices.begin(), simplices.end(), otherParticle) - simplices.begin());
  Send({Touch(0.0f, ballCollider), second});
  // Disarming holds for later events, not within one: the second touch still counts after the
  // first.
  EXPECT_EQ(manager().ballCountLimit, 2);
  EXPECT_TRUE(manager().canCountBallValue);
  EXPECT_EQ(manager().collidedParticleIndex, otherParticle);
  EXPECT_EQ(manager().currentRopeId, ropeId);
}

TEST_F(ContactTest, NothingIsReportedUntilThePlayControllerReArms) {
  manager().canCheckRopeCollision = false;
  Send({Touch(0.0f, ballCollider), Touch(0.0f, ballCollider)});
  EXPECT_EQ(manager().ballCountLimit, 0);
  EXPECT_EQ(manager().currentRopeId, -1);
  manager().canCheckRopeCollision = true;
  Send({Touch(0.0f, ballCollider)});
  // The count is 1 rather than 3, because touches sent while disarmed are dropped, not saved up.
  EXPECT_EQ(manager().ballCountLimit, 1);
  Frames(1);  // the play controller weighs the balls and re-arms the listener
  EXPECT_TRUE(manager().canCheckRopeCollision);
}

TEST_F(ContactTest, OtherCollidersNeverCountButStillNameAWaitingRope) {
  ASSERT_GE(wallCollider, 0);
  Send({Touch(0.0f, wallCollider)});
  EXPECT_EQ(manager().ballCountLimit, 0);
  EXPECT_EQ(manager().currentRopeId, -1);
  EXPECT_FALSE(manager().canCalculateBallValue);
  // A ball on an actor that is not (yet) tagged a rope leaves it waiting to be named.
  engine::SceneObject& touched = manager().ropes.front()->object();
  touched.SetTag("");
  Send({Touch(0.0f, ballCollider)});
  EXPECT_EQ(manager().ballCountLimit, 1);
  EXPECT_EQ(manager().currentRopeId, -1);
  touched.SetTag("Rope");
  // A counting ball disarms the checker, so it is armed again for the wall contact. Clearing
  // canCalculateBallValue lets the check below show that the wall did not set it.
  manager().canCheckRopeCollision = true;
  manager().canCalculateBallValue = false;
  Send({Touch(0.0f, wallCollider)});
  EXPECT_EQ(manager().ballCountLimit, 1) << "the wall does not count";
  EXPECT_FALSE(manager().canCalculateBallValue);
  EXPECT_EQ(manager().currentRopeId, ropeId) << "but it names the waiting rope";
}

// A rope that leaves the play while it waits to be named is forgotten: no later contact names it.
TEST_F(ContactTest, AWaitingRopeThatLeftThePlayIsNeverNamed) {
  rope::SimulatedRope& waiting = *manager().ropes.front();
  waiting.object().SetTag("");
  Send({Touch(0.0f, ballCollider)});
  ASSERT_EQ(manager().ballCountLimit, 1);
  // The rope leaves before it gets its tag back. The wall contact then meets a tagged rope, so
  // only the removal can explain an id that stays at -1.
  manager().RemoveRope(waiting);
  waiting.object().SetTag("Rope");
  manager().canCheckRopeCollision = true;
  Send({Touch(0.0f, wallCollider)});
  EXPECT_EQ(manager().currentRopeId, -1);
}

// A torn rope stays in the solver while it falls away, a sold one for a tenth of a second; balls
// brushing them must not start or feed the count of the play.
TEST_F(ContactTest, RopesThatLeftThePlayBearNoBalls) {
  rope::SimulatedRope& torn = *manager().ropes.front();
  const std::int32_t countBefore = balls().totalBallCountValue;
  manager().RemoveRope(torn);
  manager().RemoveAllRopes();
  // Without this check the test could pass merely because the rope was already gone from the
  // solver.
  ASSERT_TRUE(torn.IsLoaded());
  Send({Touch(0.0f, ballCollider), Touch(-0.02f, ballCollider)});
  EXPECT_EQ(manager().ballCountLimit, 0);
  EXPECT_FALSE(manager().canCountBallValue);
  EXPECT_FALSE(manager().canCalculateBallValue);
  EXPECT_TRUE(manager().canCheckRopeCollision);
  EXPECT_EQ(manager().currentRopeId, -1);
  Frames(30);
  EXPECT_EQ(balls().totalBallCountValue, countBefore) << "no count was started";
}

TEST_F(ContactTest, RealBallsOnTheRopeNameItAndStartTheCount) {
  ASSERT_TRUE(FramesUntil([&] { return balls().totalBallCountValue > 0; }, 600));
  // SetUp left the id at -1 and the limit at 0, so both values come from contacts since then.
  EXPECT_EQ(manager().currentRopeId, ropeId);
  EXPECT_GE(manager().ballCountLimit, 1);
}

}  // namespace
}  // namespace play_testing
