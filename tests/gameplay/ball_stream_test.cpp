#include "engine/scene.h"
#include "gameplay/ball.h"
#include "gameplay/rope_collision_checker.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

class BallStreamTest : public PlayTest {
 protected:
  void SetUp() override {
    LaunchPlay();
    Frames(1);
  }
};

TEST_F(BallStreamTest, AFingerDownGivesTheFastStreamForItsWindow) {
  balls().fingerResetTime = 0.5f;
  balls().increaseSpawnSpeed = 15;
  balls().defaultSpawnSpeed = 4;
  // Frames of 1/8 s add up exactly, so the fourth after the tap lands on the window's end: a
  // finger down keeps the fast stream up to and including its end, and not a frame longer.
  constexpr double kEighth = 0.125;
  Frames(3, kEighth);
  Tap();
  const float expected[] = {15.0f, 15.0f, 15.0f, 15.0f, 4.0f, 4.0f};
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    Frames(1, kEighth);
    EXPECT_FLOAT_EQ(balls().spawnSpeed, expected[frame]) << "frame " << frame + 1 << " after the tap";
  }
}

TEST_F(BallStreamTest, ABallIsLaunchedHarderWhileThePlayerTaps) {
  Frames(120);  // the stack is built and the stream runs
  struct Case {
    const char* name;
    bool tapping;
    float speed;
  };
  const Case cases[] = {{"tapping", true, manager().ballClickedSpeed}, {"not tapping", false, manager().ballInitialSpeed}};
  ASSERT_GT(manager().ballClickedSpeed, manager().ballInitialSpeed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(60);  // past the last tap's window
    // The list size is the mark for a new ball, so the ball examined below is one launched under
    // this case's condition.
    const std::size_t before = balls().balls.size();
    ASSERT_TRUE(FramesUntil(
        [&] {
          // The condition is evaluated before every tick, so a tap is queued for each frame and
          // the fast window cannot lapse while waiting.
          if (c.tapping) Tap();
          return balls().balls.size() > before;
        },
        120));
    Ball& ball = *balls().balls.back();
    EXPECT_FLOAT_EQ(ball.force, c.speed);
    Frames(1);  // its first frame launches it; one frame of gravity follows
    // The sign is negative because balls are launched downwards. With gravity of 9.81 one frame
    // adds about 0.16 to the speed, which the tolerance of 0.3 covers.
    EXPECT_NEAR(ball.Rigidbody()->Velocity().y, -c.speed, 0.3f);
  }
}

TEST_F(BallStreamTest, ASpawnedBallWeighsItsLevelAndCarriesItsKindsValue) {
  balls().ballMassAdder = 0.5f;
  // Kinds count from 0 while levels count from 1: kind 4 weighs 0.5 + 5 = 5.5 and kind 19 weighs
  // 20.5. The same kind indexes the value and material lists.
  for (const std::int32_t kind : {0, 4, 19}) {
    balls().ballMassId = kind;
    balls().SpawnBall();
    const Ball& ball = *balls().balls.back();
    EXPECT_FLOAT_EQ(ball.Rigidbody()->Mass(), 0.5f + static_cast<float>(kind + 1)) << kind;
    EXPECT_EQ(ball.ballValue, manager().ballCountIncreaseValues.at(static_cast<std::size_t>(kind))) << kind;
    EXPECT_EQ(ball.MeshRenderer()->material, balls().materials.at(static_cast<std::size_t>(kind))) << kind;
  }
}

TEST_F(BallStreamTest, AboveTheCapTheStreamSlowsAndTheSellButtonOpens) {
  EXPECT_EQ(balls().BallCap(), 330);
  while (balls().LiveBallCount() < 330) balls().SpawnBall();
  Frames(1);
  // The limit is strict: exactly 330 balls leave the button closed, and ball 331 opens it.
  EXPECT_FALSE(balls().sellButtonAnimation);
  balls().SpawnBall();
  Frames(1);
  EXPECT_TRUE(balls().sellButtonAnimation);
  EXPECT_FLOAT_EQ(balls().spawnSpeed, balls().slowSpawnSpeed);
  EXPECT_FLOAT_EQ(balls().ballDropSpeed, 0.0f);
  balls().SpawnBall();
  EXPECT_FLOAT_EQ(balls().balls.back()->force, 0.0f) << "balls above the cap start at rest";
  // The cap grows with the ball level, from 330 at the starting level to 520 here.
  balls().ballMassId = 19;
  EXPECT_EQ(balls().BallCap(), 520);
}

TEST_F(BallStreamTest, AtTwiceTheCapTheTrickleStopsWithOneLogLineUntilASale) {
  const int ceiling = 2 * balls().BallCap();
  EXPECT_EQ(balls().BallCeiling(), ceiling);
  // The last 50 calls ask for balls beyond the ceiling of 2 * 330 = 660 and must be refused by
  // SpawnBall itself, not just by the timed stream.
  for (int i = 0; i < ceiling + 50; ++i) balls().SpawnBall();
  EXPECT_EQ(balls().LiveBallCount(), ceiling);
  Frames(60 * 30);  // three balls' worth of the slow stream
  EXPECT_EQ(balls().LiveBallCount(), ceiling);
  // Fifty refused calls and half a minute of frames together leave a single line in the log.
  EXPECT_EQ(log.CountOf("BallSpawner: 660 live balls, twice the ball cap; no more until a sale"), 1);
  balls().SellAllBalls();
  Frames(60 * 3);  // the camera returns, a new stack is built
  EXPECT_GT(balls().LiveBallCount(), 0) << "a sale lets the stream start again";
}

// At the ceiling no ball comes, so nothing bears on the ropes any more: the ball count value
// stands and no rope tears (until a sale lets the stream run again).
TEST_F(BallStreamTest, AtTheCeilingTheCountAndTheTearsStopWithTheStream) {
  ASSERT_TRUE(FramesUntil([&] { return balls().totalBallCountValue > 0; }, 60 * 5)) << "the first touch starts the count";
  while (balls().LiveBallCount() < balls().BallCeiling()) balls().SpawnBall();
  Frames(60);  // the new balls land
  const std::int32_t count = balls().totalBallCountValue;
  const std::int64_t tears = manager().TearCount();
  Frames(60 * 60);  // six balls' worth of the slow stream
  EXPECT_EQ(balls().LiveBallCount(), balls().BallCeiling());
  EXPECT_EQ(balls().totalBallCountValue, count) << "the count grew with no ball arriving";
  EXPECT_EQ(manager().TearCount(), tears) << "ropes tore with no ball arriving";
}

TEST_F(BallStreamTest, NoBallsWhileSpawningIsHeldButTheRhythmGoesOn) {
  Frames(120);  // the stack is complete: nothing sets the flag again by itself
  manager().canSpawnBalls = false;
  const int before = balls().LiveBallCount();
  Frames(120);
  EXPECT_EQ(balls().LiveBallCount(), before);
  manager().canSpawnBalls = true;
  // The release must show within 20 frames, a third of a second.
  Frames(20);
  EXPECT_GT(balls().LiveBallCount(), before);
}

TEST_F(BallStreamTest, CashIsTheTruncatedIncomePlusEachBallsValue) {
  EXPECT_EQ(balls().CalculateBallToCash(), 0);
  for (int i = 0; i < 3; ++i) balls().SpawnBall();
  // SpawnBall gives each ball the value of its kind, so the values are overwritten to make the sum
  // easy to follow.
  for (const auto& ball : balls().balls) ball->ballValue = 2;
  // Each ball is worth the truncated income plus its value: 1.2 gives (1 + 2) * 3 = 9 and 0.9
  // gives (0 + 2) * 3 = 6. Truncation goes towards zero, so -0.5 also gives 6, where rounding down
  // would give 3.
  const std::pair<float, int> cases[] = {{1.2f, 9}, {0.9f, 6}, {1.8f, 9}, {-0.5f, 6}};
  for (auto [income, cash] : cases) {
    manager().income = income;
    EXPECT_EQ(balls().CalculateBallToCash(), cash) << income;
  }
}

TEST_F(BallStreamTest, CountingChainAddsTheBallLevelOncePerInterval) {
  balls().StopCountingBallValue();  // nothing started: nothing happens
  // No ball contact may start a second chain meanwhile.
  eng().GetScene().FindFirst<RopeCollisionChecker>()->SetEnabled(false);
  // Level id 2 counts as 3, and a spawn speed of 4 makes intervals of a quarter second, so one
  // second adds 4 * 3 = 12.
  balls().ballMassId = 2;
  balls().defaultSpawnSpeed = 4;
  Frames(1);
  balls().totalBallCountValue = 0;
  balls().StartCountingBalls();
  Frames(60);
  EXPECT_EQ(balls().totalBallCountValue, 12) << "4 intervals of level 3 in one second";
  balls().StopCountingBallValue();
  Frames(60);
  EXPECT_EQ(balls().totalBallCountValue, 12);
}

TEST_F(BallStreamTest, SoldBallFliesForTwoPointOneSecondsOfGameTime) {
  balls().SpawnBall();
  // Selling empties the list at once while the ball flies on, so the test holds its own reference.
  // It turns false when the ball is destroyed.
  engine::Ref<Ball> ball = balls().balls.front();
  Frames(2);
  const float sellY = balls().ballSellPoint->Position().y;
  balls().SellAllBalls();
  EXPECT_TRUE(balls().balls.empty());
  EXPECT_EQ(balls().totalBallCountValue, 0);
  eng().GetTime().SetTimeScale(0.0f);
  Frames(300);
  ASSERT_TRUE(ball) << "the flight waits while the game stands still";
  eng().GetTime().SetTimeScale(1.0f);
  // 2.1 s are 126 frames: after 125 the ball is still there, almost 20 units above the sell point,
  // and the next frame removes it.
  Frames(125);
  ASSERT_TRUE(ball);
  EXPECT_NEAR(ball->transform().Position().y, sellY + 20.0f, 0.05f);
  Frames(1);
  EXPECT_FALSE(ball);
}

// The velocity is 3 * 4 = 12 downwards and is there right after the call, with no frame in
// between.
TEST_F(BallStreamTest, AddForceSendsTheBallDownAtCounterTimesValue) {
  balls().SpawnBall();
  Ball& ball = *balls().balls.front();
  ball.ballValue = 4;
  ball.AddForce(3);
  EXPECT_EQ(ball.Rigidbody()->Velocity(), glm::vec3(0.0f, -12.0f, 0.0f));
}

}  // namespace
}  // namespace play_testing
