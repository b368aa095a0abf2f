/*
 * Checks how a camera description becomes matrices and how world points become pixels. Most tests
 * put the camera at z = -10, compute its matrices for an aspect ratio, and project a point into a
 * 200 by 400 viewport. Pixel rows grow downwards, so a point higher in the world has a smaller y.
 * Projection yields an optional, which is empty for a point behind the camera.
 */
#include "gfx/camera_math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gfx {
namespace {

// Its width over height is the 0.5 aspect passed with it, and its centre is pixel 100, 200.
// Changing the size means changing both in the tests.
constexpr glm::vec2 kViewport(200.0f, 400.0f);

CameraDesc CameraAtMinusTen() {
  CameraDesc camera;
  camera.position = glm::vec3(0.0f, 0.0f, -10.0f);
  return camera;
}

TEST(CameraMath, ThePointAheadLandsInTheMiddle) {
  const CameraMatrices m = ComputeCameraMatrices(CameraAtMinusTen(), 0.5f);
  const auto pixel = ProjectToPixel(m, glm::vec3(0.0f), kViewport);
  ASSERT_TRUE(pixel.has_value());
  EXPECT_NEAR(pixel->x, 100.0f, 1e-3f);
  EXPECT_NEAR(pixel->y, 200.0f, 1e-3f);
}

struct DirectionCase {
  const char* name;
  glm::vec3 world;
  bool right;  // lands right of the centre
  bool above;  // lands above the centre
};

// GoogleTest finds this by argument type, so it must stay in the namespace of DirectionCase. It
// makes a failing case print its name instead of raw bytes.
void PrintTo(const DirectionCase& c, std::ostream* out) { *out << c.name; }

class ScreenDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(ScreenDirections, WorldXIsRightAndWorldYIsUp) {
  const CameraMatrices m = ComputeCameraMatrices(CameraAtMinusTen(), 0.5f);
  const auto pixel = ProjectToPixel(m, GetParam().world, kViewport);
  ASSERT_TRUE(pixel.has_value());
  EXPECT_EQ(pixel->x > 100.0f, GetParam().right);
  // Above the centre means a row number below 200. For example, UpRight at (1, 1, 0) must give x
  // over 100 and y under 200.
  EXPECT_EQ(pixel->y < 200.0f, GetParam().above);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, ScreenDirections,
                         ::testing::Values(DirectionCase{"UpRight", {1, 1, 0}, true, true},
                                           DirectionCase{"UpLeft", {-1, 1, 0}, false, true},
                                           DirectionCase{"DownRight", {1, -1, 0}, true, false},
                                           DirectionCase{"DownLeft", {-1, -1, 0}, false, false}));

TEST(CameraMath, PointsBehindTheCameraDoNotProject) {
  const CameraMatrices m = ComputeCameraMatrices(CameraAtMinusTen(), 0.5f);
  // The camera stands at z = -10 and sees the origin ahead, so z = -20 is behind it.
  EXPECT_FALSE(ProjectToPixel(m, glm::vec3(0.0f, 0.0f, -20.0f), kViewport).has_value());
}

TEST(CameraMath, FieldOfViewSetsTheVisibleHeight) {
  // At distance 10 with a 90-degree lens the view spans y from -10 to 10.
  CameraDesc camera = CameraAtMinusTen();
  camera.verticalFovDegrees = 90.0f;
  const CameraMatrices m = ComputeCameraMatrices(camera, 0.5f);
  // Half of 90 degrees has a tangent of 1, so the half height at distance 10 is 10, and y = 10
  // falls on the top row, pixel 0.
  const auto top = ProjectToPixel(m, glm::vec3(0.0f, 10.0f, 0.0f), kViewport);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->y, 0.0f, 1e-2f);
}

TEST(CameraMath, LookRotationPointsTheCameraAtItsTarget) {
  CameraDesc camera;
  camera.position = glm::vec3(3.0f, 4.0f, -8.0f);
  const glm::vec3 target(0.0f, -2.0f, 1.0f);
  camera.rotation = LookRotation(target - camera.position);
  const CameraMatrices m = ComputeCameraMatrices(camera, 1.0f);
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(m.forward, glm::normalize(target - camera.position)), 1.0f, 1e-5f);
  EXPECT_NEAR(m.right.y, 0.0f, 1e-5f);  // no roll
  const auto pixel = ProjectToPixel(m, target, glm::vec2(100.0f));
  ASSERT_TRUE(pixel.has_value());
  EXPECT_NEAR(pixel->x, 50.0f, 1e-2f);
  EXPECT_NEAR(pixel->y, 50.0f, 1e-2f);
}

TEST(CameraMath, DegenerateInputsStayFinite) {
  CameraDesc camera = CameraAtMinusTen();
  // Taken as they are, a zero lens angle, a zero aspect and these planes would lead to divisions
  // by zero in a perspective matrix.
  camera.nearPlane = 0.0f;
  camera.farPlane = -1.0f;
  camera.verticalFovDegrees = 0.0f;
  const CameraMatrices m = ComputeCameraMatrices(camera, 0.0f);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m.viewProjection[c][r]));
  }
  // Looking straight up is parallel to the world's up axis, so a cross product of the two is zero
  // and gives no sideways direction. The result must still be a unit rotation.
  const glm::quat straightUp = LookRotation(glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(glm::length(straightUp), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace gfx
