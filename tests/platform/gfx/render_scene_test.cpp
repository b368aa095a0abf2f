// The world part of a frame drawn offscreen: things appear in their colours where the frame
// puts them, in the right depth order, with the draw calls the renderer promises.
#include <gtest/gtest.h>

#include <ostream>

#include "offscreen_renderer.h"

namespace gfx::testing {
namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

// Lays 11 points from x = -2.5 to 2.5. Base and fresnel colours are equal, so the rim keeps the
// rope's hue unless a test changes it.
RopeDesc StraightRope(float y, float z, Color color, float radius = 0.3f) {
  RopeDesc rope;
  for (float x = -2.5f; x < 2.6f; x += 0.5f) rope.points.emplace_back(x, y, z);
  rope.radius = radius;
  rope.baseColor = color;
  rope.fresnelColor = color;
  return rope;
}

BallDesc Ball(glm::vec3 at, float radius, Color color) { return {at, radius, color}; }

// Row-major grid of 20 columns from x = -2, rows `step` apart from y = `bottom`.
glm::vec3 GridPoint(int i, float bottom, float step) {
  // The remainder picks the column and the quotient the row: i = 45 is column 5 of row 2, so x =
  // -1.0 and y = bottom + 2 * step.
  return {-2.0f + 0.2f * static_cast<float>(i % 20), bottom + step * static_cast<float>(i / 20),
          0.0f};
}

const Color kRopeRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kBallBlue{0.1f, 0.2f, 0.95f, 1.0f};

class SceneColors : public RenderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp, which picks the renderer by this number; set
    // afterwards, both runs would use the default of 4 samples.
    msaaSamples_ = GetParam();
    RenderTest::SetUp();
  }
};

TEST_P(SceneColors, RopeAndBallShowTheirColoursWhereTheFramePutsThem) {
  FrameDesc frame = NeutralFrame();
  frame.ropes.push_back(StraightRope(-1.0f, 0.0f, kRopeRed));
  frame.balls.push_back(Ball({1.2f, 2.0f, 0.0f}, 0.6f, kBallBlue));
  Draw(frame);
  // The point lies on the rope's axis, inside the tube. The lookup only projects it and ignores
  // depth, so it reads whatever surface was drawn over that pixel.
  EXPECT_TRUE(Dominant(ColorAtWorld(frame, {-1.0f, -1.0f, 0.0f}), kRed));
  EXPECT_TRUE(Dominant(ColorAtWorld(frame, {1.2f, 2.0f, 0.0f}), kBlue));
  // Beside them the grey shaft shows.
  for (const glm::vec3 empty : {glm::vec3(-1.5f, 2.0f, 0.0f), glm::vec3(1.0f, -2.5f, 0.0f)}) {
    const glm::vec3 c = ColorAtWorld(frame, empty);
    // A margin of 0.08 is stricter than the default 0.15 here, as even a faint tint of red or blue
    // then fails.
    EXPECT_FALSE(Dominant(c, kRed, 0.08f) || Dominant(c, kBlue, 0.08f)) << c.r << " " << c.b;
  }
}

// Runs the test once without multisampling and once with 4 samples, each on its own shared
// renderer.
INSTANTIATE_TEST_SUITE_P(Multisampling, SceneColors, ::testing::Values(0, 4));

class RenderScene : public RenderTest {};

TEST_F(RenderScene, ABallInFrontHidesTheRopeAndOneBehindIsHidden) {
  FrameDesc front = NeutralFrame();
  front.ropes.push_back(StraightRope(0.0f, 0.0f, kRopeRed));
  // Smaller z is nearer to the camera, so z = -1 puts the ball in front of the rope.
  front.balls.push_back(Ball({0.0f, 0.0f, -1.0f}, 0.4f, kBallBlue));
  Draw(front);
  EXPECT_TRUE(Dominant(ColorAtWorld(front, {0.0f, 0.0f, -1.0f}), kBlue));

  // Ropes and balls are filled in the same order as before, and only the ball's side of the rope
  // is swapped, so depth has to decide what shows, not the order of drawing.
  FrameDesc behind = NeutralFrame();
  behind.ropes.push_back(StraightRope(0.0f, 0.0f, kRopeRed, 0.2f));
  behind.balls.push_back(Ball({0.0f, 0.0f, 1.0f}, 0.8f, kBallBlue));
  Draw(behind);
  EXPECT_TRUE(Dominant(ColorAtWorld(behind, {0.0f, 0.0f, 0.0f}), kRed));
  // At y = 0.55 the ball, with radius 0.8, reaches well above the rope, with radius 0.2, so it
  // must still be visible there.
  EXPECT_TRUE(Dominant(ColorAtWorld(behind, {0.0f, 0.55f, 1.0f}), kBlue));
}

TEST_F(RenderScene, WarningFresnelReddensTheRopesRim) {
  const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
  // Returns how far red leads green at the rim; the grey base alone gives about 0.
  const auto rimRedness = [&](Color fresnel, float power) {
    FrameDesc frame = NeutralFrame();
    // With radius 0.45 the sample point at y = 0.36, z = -0.25 lies just under the surface:
    // sqrt(0.13 + 0.06) is about 0.44 from the axis.
    RopeDesc rope = StraightRope(0.0f, 0.0f, grey, 0.45f);
    rope.fresnelColor = fresnel;
    rope.fresnelPower = power;
    frame.ropes.push_back(rope);
    Draw(frame);
    // Near the tube's upper silhouette the surface turns away from the eye.
    const glm::vec3 c = ColorAtWorld(frame, {0.8f, 0.36f, -0.25f});
    return c.r - c.g;
  };
  const float plain = rimRedness(Color(0.0f), 3.0f);
  const float warning = rimRedness(Color(1.0f, 0.1f, 0.05f, 1.0f), 0.8f);
  EXPECT_LT(plain, 0.05f);
  // Measured against the plain rope, so the shared shading of the grey base cancels out.
  EXPECT_GT(warning, plain + 0.25f);
}

// The block is 2 long and 0.35 thick, so a point 0.7 along its axis is inside the half length of
// 1, while a point 0.7 across it is far outside the half thickness of 0.175.
struct PegCase {
  const char* name;
  float degrees;
  glm::vec3 covered;
  glm::vec3 uncovered;
};

void PrintTo(const PegCase& c, std::ostream* out) { *out << c.name; }

class PegTurning : public RenderTest, public ::testing::WithParamInterface<PegCase> {};

TEST_P(PegTurning, ABlockTurnsWithItsZAngle) {
  FrameDesc frame = NeutralFrame();
  PegDesc peg;
  peg.size = glm::vec3(2.0f, 0.35f, 0.35f);
  peg.rotationZDegrees = GetParam().degrees;
  peg.color = Color(0.1f, 0.9f, 0.15f, 1.0f);
  frame.pegs.push_back(peg);
  Draw(frame);
  EXPECT_TRUE(Dominant(ColorAtWorld(frame, GetParam().covered), kGreen));
  EXPECT_FALSE(Dominant(ColorAtWorld(frame, GetParam().uncovered), kGreen));
}

// Level and Upright swap the same two points, so ignoring the angle would fail Upright. Diagonal
// fixes the sign: a turn of -45 degrees would cover (0.5, -0.5) instead.
INSTANTIATE_TEST_SUITE_P(
    Angles, PegTurning,
    ::testing::Values(PegCase{"Level", 0.0f, {0.7f, 0.0f, 0.0f}, {0.0f, 0.7f, 0.0f}},
                      PegCase{"Upright", 90.0f, {0.0f, 0.7f, 0.0f}, {0.7f, 0.0f, 0.0f}},
                      // Positive angles turn counter-clockwise on screen.
                      PegCase{"Diagonal", 45.0f, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}}));

TEST_F(RenderScene, AllBallsGoOutInOneDrawCall) {
  FrameDesc few = NeutralFrame();
  few.balls.push_back(Ball({0.0f, 0.0f, 0.0f}, 0.1f, kBallBlue));
  Draw(few);
  // Read before the next Draw, which replaces the stats.
  const int withOne = renderer().LastFrameStats().drawCalls;

  FrameDesc many = NeutralFrame();
  // Fills 30 rows from y = -3 to 2.8. At 0.2 apart, balls of radius 0.09 do not touch.
  for (int i = 0; i < 600; ++i)
    many.balls.push_back(Ball(GridPoint(i, -3.0f, 0.2f), 0.09f, kBallBlue));
  Draw(many);
  EXPECT_EQ(renderer().LastFrameStats().drawCalls, withOne);
  // An exact count also shows that the empty lists of ropes, pegs, labels and the rest cost no
  // call.
  EXPECT_EQ(withOne, 2);  // the shaft and the balls
}

TEST_F(RenderScene, AFullFrameStaysWithinTheDrawCallBudget) {
  FrameDesc frame = NeutralFrame();
  // Gives 4 ropes, at y = 2, 0.5, -1 and -2.5, with a peg at both ends of each.
  for (float y = 2.0f; y > -4.0f; y -= 1.5f) {
    frame.ropes.push_back(StraightRope(y, 0.0f, kRopeRed));
    for (const float x : {-2.6f, 2.6f}) frame.pegs.push_back({{x, y, 0.0f}});
  }
  for (int i = 0; i < 520; ++i)
    frame.balls.push_back(Ball(GridPoint(i, 2.5f, 0.1f), 0.09f, kBallBlue));
  for (float x = -2.0f; x < 2.0f; x += 0.5f) {
    TrailDesc trail;
    trail.points = {{x, 4.0f, 0.0f}, {x, 3.5f, 0.0f}, {x, 3.0f, 0.0f}};
    frame.trails.push_back(trail);
  }
  frame.bursts.push_back({});
  frame.bursts.push_back({});
  for (int i = 0; i < 6; ++i) {
    LabelDesc label;
    label.text = std::to_string(i * 11) + " M";
    label.position = glm::vec3(0.0f, static_cast<float>(i), 0.0f);
    frame.labels.push_back(label);
  }
  // The elements are 20 pixels wide but only 5 apart, so neighbours overlap, and each brings a
  // shadow and text as well.
  for (int i = 0; i < 30; ++i) {
    UiElementDesc element;
    element.position = glm::vec2(5.0f * static_cast<float>(i), 5.0f);
    element.size = {20.0f, 20.0f};
    element.text = std::to_string(i);
    element.shadow = 3.0f;
    frame.ui.push_back(element);
  }
  Draw(frame);
  // The frame holds over 500 objects, so one call per object would break this limit many times
  // over; balls alone number 520.
  EXPECT_LE(renderer().LastFrameStats().drawCalls, 40);
  EXPECT_GT(renderer().LastFrameStats().cpuMilliseconds, 0.0);
}

TEST_F(RenderScene, ReadsBackAtTheRenderedSizeTopRowFirst) {
  FrameDesc frame = NeutralFrame();
  UiElementDesc corner;
  corner.size = {10.0f, 10.0f};
  corner.imageColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  frame.ui.push_back(corner);
  // A wide and a tall size in turn make the shared renderer change its target size between two
  // draws.
  for (const glm::ivec2 size : {glm::ivec2(64, 48), glm::ivec2(96, 200)}) {
    const ImageRgba image = Draw(frame, size.x, size.y);
    ASSERT_EQ(image.width, size.x);
    ASSERT_EQ(image.height, size.y);
    EXPECT_TRUE(Dominant(ColorAtPixel({4.0f, 4.0f}), kRed));
    // OpenGL reads rows from the bottom up, so without a flip the red square would turn up here, 4
    // pixels above the lower edge, and not at the top.
    EXPECT_FALSE(Dominant(ColorAtPixel({4.0f, static_cast<float>(size.y) - 4.0f}), kRed));
  }
}

TEST_F(RenderScene, AnEmptyWindowDrawsNothing) {
  FrameDesc frame = NeutralFrame();
  frame.balls.push_back(Ball({0.0f, 0.0f, 0.0f}, 0.5f, kBallBlue));
  // Calls Render directly, as Draw would also read pixels back from a frame that has none. After
  // other tests have drawn, a count of 0 also shows that an empty frame clears the old stats.
  renderer().Render(frame, 0, 100);
  EXPECT_EQ(renderer().LastFrameStats().drawCalls, 0);
  renderer().Render(frame, 100, -3);
  EXPECT_EQ(renderer().LastFrameStats().drawCalls, 0);
}

// A plain TEST without the fixture: it needs no GL context, so it runs even where the drawing
// tests skip.
TEST(RendererWithoutContext, DoesNothingBeforeInit) {
  Renderer renderer;
  renderer.Render(FrameDesc{}, 100, 100);
  EXPECT_FALSE(renderer.Ready());
  EXPECT_EQ(renderer.LastFrameStats().drawCalls, 0);
  EXPECT_TRUE(renderer.ReadPixels().Empty());
  EXPECT_EQ(renderer.CreateTexture(ImageRgba{1, 1, {255, 0, 0, 255}}), 0u);
}

}  // namespace
}  // namespace gfx::testing
