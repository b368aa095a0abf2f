// Trails, tear bursts, world labels and the shaft drawn offscreen.
#include <gtest/gtest.h>

#include "offscreen_renderer.h"

namespace gfx::testing {
namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

class RenderEffects : public RenderTest {
 protected:
  // Pixels of the last image for which keep(colour) holds, within a pixel rect.
  template <typename Keep>
  int Count(Keep keep, glm::ivec2 from = {0, 0}, glm::ivec2 to = {kTestWidth, kTestHeight}) {
    int count = 0;
    // The rect includes `from` but not `to`, so two halves that meet at kTestWidth / 2 count no
    // pixel twice.
    for (int y = from.y; y < to.y; ++y) {
      for (int x = from.x; x < to.x; ++x) count += keep(ColorAtPixel(glm::vec2(x, y))) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(RenderEffects, TrailsShowTheirColourAlongTheirPath) {
  FrameDesc frame = NeutralFrame();
  TrailDesc trail;
  // Gives 8 points from y = 3 down to y = -0.5, oldest first; the bound of -0.6 keeps -0.5 in.
  for (float y = 3.0f; y > -0.6f; y -= 0.5f) trail.points.emplace_back(0.0f, y, 0.0f);
  trail.width = 0.8f;
  trail.color = Color(1.0f, 0.9f, 0.1f, 1.0f);
  frame.trails.push_back(trail);
  Draw(frame);
  // Both samples lie 0.1 inside the trail's ends at -0.5 and 3.0, so they do not fall on its
  // border.
  const glm::vec3 newest = ColorAtWorld(frame, {0.0f, -0.4f, 0.0f});
  // On the grey shaft the channels are about equal, so a clear lead of red and green over blue can
  // come only from the yellow trail.
  EXPECT_GT(newest.r, newest.b + 0.3f);
  EXPECT_GT(newest.g, newest.b + 0.3f);
  const glm::vec3 oldest = ColorAtWorld(frame, {0.0f, 2.9f, 0.0f});
  EXPECT_LT(oldest.r, newest.r);  // faded out towards the oldest point
}

TEST_F(RenderEffects, ATearBurstScattersFragmentsInItsColourThenVanishes) {
  // Draws a burst of the given age and counts green pixels over the whole image, as the test does
  // not assume where the fragments fly. The age is part of the description, so the test never has
  // to wait.
  const auto greenPixels = [&](float age) {
    FrameDesc frame = NeutralFrame();
    BurstDesc burst;
    burst.color = Color(0.1f, 0.95f, 0.2f, 1.0f);
    burst.ageSeconds = age;
    burst.particleSize = 0.3f;
    frame.bursts.push_back(burst);
    Draw(frame);
    return Count([](glm::vec3 c) { return Dominant(c, kGreen); });
  };
  EXPECT_GT(greenPixels(0.1f), 100);
  EXPECT_EQ(greenPixels(5.0f), 0);
}

TEST_F(RenderEffects, LabelsDrawWhereTheyStand) {
  if (!renderer().HasText()) GTEST_SKIP() << "no font";
  // Returns the bright pixels of the left half in x and those of the right half in y.
  const auto whiteOnEachSide = [&](float x) {
    FrameDesc frame = NeutralFrame();
    LabelDesc label;
    label.text = "88";
    label.position = glm::vec3(x, 0.0f, 0.0f);
    label.style.size = 1.6f;
    frame.labels.push_back(label);
    Draw(frame);
    // Green alone is enough here: the neutral shaft is a grey of about 0.3, far below 0.9.
    const auto white = [](glm::vec3 c) { return c.g > 0.9f; };
    return glm::ivec2(Count(white, {0, 0}, {kTestWidth / 2, kTestHeight}),
                      Count(white, {kTestWidth / 2, 0}, {kTestWidth, kTestHeight}));
  };
  const glm::ivec2 left = whiteOnEachSide(-1.6f);
  const glm::ivec2 right = whiteOnEachSide(1.6f);
  EXPECT_GT(left.x, 100);
  EXPECT_EQ(left.y, 0);
  EXPECT_GT(right.y, 100);
  EXPECT_EQ(right.x, 0);
}

TEST_F(RenderEffects, ARotatedLabelTurnsWithItsRotation) {
  if (!renderer().HasText()) GTEST_SKIP() << "no font";
  // Returns the width and height of the box around the bright pixels.
  const auto extent = [&](bool upright) {
    FrameDesc frame = NeutralFrame();
    LabelDesc label;
    label.text = "MMMM";
    label.style.size = 0.8f;
    // Lets the label's own rotation, not the camera, decide how it lies.
    label.faceCamera = false;
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    label.rotation = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                             : glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    frame.labels.push_back(label);
    Draw(frame);
    // Starting low at the far corner and high at the origin lets the first bright pixel set both.
    // A blank image would give (-160, -256), which the check on the turned label rejects.
    glm::ivec2 low(kTestWidth, kTestHeight), high(0, 0);
    for (int y = 0; y < kTestHeight; ++y) {
      for (int x = 0; x < kTestWidth; ++x) {
        if (ColorAtPixel(glm::vec2(x, y)).g <= 0.9f) continue;
        low = glm::min(low, glm::ivec2(x, y));
        high = glm::max(high, glm::ivec2(x, y));
      }
    }
    return high - low;
  };
  const glm::ivec2 flat = extent(true);
  const glm::ivec2 turned = extent(false);
  EXPECT_GT(flat.x, flat.y);      // a line of text is wider than tall
  EXPECT_GT(turned.y, turned.x);  // turned a quarter, it stands up
}

TEST_F(RenderEffects, TheShaftShiftsToTheDeepPaletteWithDepth) {
  // Builds its own frame because the neutral one has the same grey at both ends of the palette.
  // The lamp's alpha is 0 so that its light does not tint the sample.
  const auto middle = [&](float depth) {
    FrameDesc frame;
    frame.shaft.topColor = Color(0.8f, 0.2f, 0.2f, 1.0f);
    frame.shaft.deepColor = Color(0.2f, 0.2f, 0.8f, 1.0f);
    frame.shaft.metersToDeepest = 20.0f;
    frame.shaft.lampColor.a = 0.0f;
    frame.shaft.depthMeters = depth;
    Draw(frame);
    return ColorAtPixel({kTestWidth / 2.0f, kTestHeight / 2.0f});
  };
  EXPECT_TRUE(Dominant(middle(0.0f), kRed, 0.05f));
  // 60 metres is three times metersToDeepest, so this also covers depths past the end of the
  // palette.
  EXPECT_TRUE(Dominant(middle(60.0f), kBlue, 0.05f));
}

TEST_F(RenderEffects, TheShaftsBandsMoveWithTheCamera) {
  const auto column = [&](float cameraY) {
    FrameDesc frame = NeutralFrame();
    frame.camera.position.y = cameraY;
    Draw(frame);
    std::vector<float> values;
    for (int y = 0; y < kTestHeight; ++y) values.push_back(ColorAtPixel({80.0f, float(y)}).r);
    return values;
  };
  const std::vector<float> here = column(0.0f);
  // Drawing the same frame twice must give identical values; only then does a difference in the
  // third column prove that the camera moved the bands.
  const std::vector<float> again = column(0.0f);
  const std::vector<float> lower = column(-0.8f);
  EXPECT_EQ(here, again);
  EXPECT_NE(here, lower);
}

}  // namespace
}  // namespace gfx::testing
