// Frames built from a small scene: what each kind of render data in the scene turns into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "engine/camera.h"
#include "engine/engine.h"
#include "support/engine_test.h"
#include "engine/scene_object.h"
#include "engine/renderers.h"
#include "engine/ui.h"
#include "gfx/scene/body_collectors.h"
#include "gfx/scene/camera_shaft.h"
#include "gfx/scene/scene_frame_builder.h"
#include "physics/scene/box_collider.h"
#include "physics/scene/sphere_collider.h"
#include "rope/scene/rope_attachment.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace gfx {
namespace {

using test_support::kFrame;
constexpr glm::vec2 kScreen{540.0f, 960.0f};
const engine::Color kRopeBase{0.9f, 0.2f, 0.1f, 1.0f};
const engine::Color kRopeRim{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kBallBlue{0.1f, 0.3f, 0.9f, 1.0f};
const engine::Color kTrailColor{0.6f, 0.7f, 1.0f, 0.5f};
const engine::Color kTint{0.2f, 0.9f, 0.4f, 1.0f};
constexpr int kRopeParticles = 10;
constexpr float kRopeThickness = 0.08f;

// Makes a new material on each call, so a test can recolour one object without touching the
// others.
engine::MaterialPtr Material(engine::Color main) {
  auto material = std::make_shared<engine::Material>("test", "lit");
  material->SetMainColor(main);
  return material;
}

// Builds a scene with one object of each drawn kind, so that a test can change one thing and look
// at the matching list in the frame. The raw pointers lead into objects the scene owns, and stop
// being valid once a test destroys those objects.
class SceneFrameTest : public ::testing::Test {
 protected:
  SceneFrameTest() {
    engine::SceneObject& cameraObject = scene().CreateObject("Main Camera");
    // Height 5 is where the shaft's depth counts as 0 in the tests below, and x = 0 is the centre
    // from which the wall distances are taken.
    cameraObject.transform().SetPosition({0.0f, 5.0f, -10.0f});
    auto& mainCamera = cameraObject.Add<engine::Camera>();
    mainCamera.isMain = true;
    mainCamera.fieldOfView = 50.0f;
    camera = &cameraObject.transform();

    engine::SceneObject& solverObject = scene().CreateObject("Solver");
    solverObject.Add<rope::SolverComponent>();
    // Static walls the renderer leaves to the backdrop: they do not place the shaft's sides.
    for (float side : {-1.0f, 1.0f}) {
      engine::SceneObject& wall = scene().CreateObject("Wall");
      wall.transform().SetPosition({side * 1.5f, 0.0f, 0.0f});
      // The inner faces end up at x = -1 and 1 (1.5 less half the width of 1), so a shaft that did
      // follow these walls would show a different half width.
      wall.Add<physics::BoxCollider>().size = {1.0f, 40.0f, 4.0f};
    }
    BuildRope(solverObject);
    BuildBall();
    BuildPeg();
    BuildBurst();
    BuildLabels();
  }

  void BuildRope(engine::SceneObject& solverObject) {
    rope::RopeBlueprintDef def;
    def.path = {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    def.particleCount = kRopeParticles;
    def.thickness = kRopeThickness;
    engine::SceneObject& object = scene().CreateObject("Rope");
    auto& mesh = object.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Tube;
    mesh.material = Material(engine::colors::kWhite);
    // Each OwnMaterial call must reach the same material, since the rope test expects all three
    // values on one tube. They are set after the material is assigned, because that assignment
    // would replace them.
    mesh.OwnMaterial()->SetColor("_BaseColor", kRopeBase);
    mesh.OwnMaterial()->SetColor("_FresnelColor", kRopeRim);
    mesh.OwnMaterial()->SetFloat("_FresnelPower", 1.5f);
    rope = &object.Add<rope::SimulatedRope>(std::make_shared<rope::RopeBlueprint>(def));
    // The rope hangs under the object that carries the solver; it joins that solver during a tick,
    // so a test needs at least one frame before it uses rope->Solver().
    object.transform().SetParent(&solverObject.transform());
  }

  void BuildBall() {
    engine::SceneObject& object = scene().CreateObject("Ball");
    object.transform().SetPosition({1.0f, 3.0f, 0.0f});
    auto& mesh = object.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Sphere;
    mesh.material = Material(kBallBlue);
    // This radius, not the sphere mesh, gives the drawn size; with no collider the ball is drawn
    // with radius 0.5.
    object.Add<physics::SphereCollider>().radius = 0.2f;
    trail = &object.Add<engine::TrailRenderer>();
    trail->material = Material(kTrailColor);
    trail->startWidth = 0.4f;
    ball = &object.transform();
  }

  void BuildPeg() {
    engine::SceneObject& object = scene().CreateObject("Peg");
    object.transform().SetPosition({-2.0f, 0.0f, 0.0f});
    object.transform().SetRotation(engine::AngleAxisDegrees(30.0f, {0.0f, 0.0f, 1.0f}));
    auto& mesh = object.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::RoundedBlock;
    mesh.material = Material(engine::colors::kWhite);
  }

  void BuildBurst() {
    engine::SceneObject& object = scene().CreateObject("Burst");
    object.transform().SetPosition({0.5f, 0.0f, 0.0f});
    effect = &object.Add<engine::ParticleEffect>();
    effect->duration = 0.5f;
    effect->burstCount = 12;
    effect->flashSize = 0.7f;
    object.Add<engine::ParticleEffectRenderer>().material = Material(engine::colors::kWhite);
    object.Find<engine::ParticleEffectRenderer>()->material->SetColor("_TintColor", kTint);
  }

  // Sets up one label under a world canvas and one under a canvas left in its default mode, which
  // must be the screen one for the second label to land in the frame's ui list.
  void BuildLabels() {
    engine::SceneObject& world = scene().CreateObject("Depth");
    world.transform().SetPosition({0.0f, -1.0f, -0.5f});
    world.Add<engine::Canvas>().mode = engine::Canvas::Mode::WorldSpace;
    auto& depth = scene().CreateObject("Text", &world.transform()).Add<engine::TextLabel>();
    depth.text = "12 M";
    depth.fontSize = 56.0f;
    engine::SceneObject& screen = scene().CreateObject("Screen Canvas");
    screen.Add<engine::Canvas>();
    scene().CreateObject("Cash", &screen.transform()).Add<engine::TextLabel>().text = "100";
  }

  engine::Scene& scene() { return engine.GetScene(); }
  // Runs one engine step and then builds the picture of it. Treat the returned reference as good
  // only until the next build: tests that compare two frames copy the values they need first. To
  // see a change without a step in between, tests call builder.Build directly.
  const FrameDesc& Frame() {
    engine.Tick(kFrame);
    return builder.Build(engine, kScreen);
  }

  // Declared before the builder and so destroyed after it: the scene outlives whatever the builder
  // has kept from it.
  engine::Engine engine;
  SceneFrameBuilder builder;
  engine::Transform* camera = nullptr;
  engine::Transform* ball = nullptr;
  engine::TrailRenderer* trail = nullptr;
  engine::ParticleEffect* effect = nullptr;
  rope::SimulatedRope* rope = nullptr;
};

TEST_F(SceneFrameTest, CameraAndShaftFollowTheMainCamera) {
  const FrameDesc& first = Frame();
  EXPECT_EQ(first.camera.position, glm::vec3(0.0f, 5.0f, -10.0f));
  EXPECT_FLOAT_EQ(first.camera.verticalFovDegrees, 50.0f);
  // Equal to the default width, which shows that the static walls in the scene were not taken for
  // the shaft's sides.
  EXPECT_FLOAT_EQ(first.shaft.halfWidth, ShaftDesc{}.halfWidth);
  EXPECT_FLOAT_EQ(first.shaft.depthMeters, 0.0f);
  camera->SetPosition({0.0f, -1.0f, -10.0f});
  // The camera went from y = 5 down to y = -1, which is 6 units below the start.
  EXPECT_FLOAT_EQ(Frame().shaft.depthMeters, 6.0f);
  // Back at the top, the shaft is shallow again.
  camera->SetPosition({0.0f, 5.0f, -10.0f});
  EXPECT_FLOAT_EQ(Frame().shaft.depthMeters, 0.0f);
}

TEST_F(SceneFrameTest, ACameraThatKeepsItsWidthWidensItsHeightOnTallerScreens) {
  auto& mainCamera = *camera->object().Find<engine::Camera>();
  // With a horizontal angle set, the vertical one is worked out from the screen's shape, and the
  // camera's own 50 degrees are not used.
  mainCamera.horizontalFieldOfView = 30.0f;
  const auto verticalAt = [&](glm::vec2 screen) {
    engine.Tick(kFrame);
    return builder.Build(engine, screen).camera.verticalFovDegrees;
  };
  // The aspects are 0.5625 and about 0.4286. From tan(v / 2) = tan(15 degrees) / aspect the
  // vertical angles come to about 50.9 and 64.0 degrees.
  const float wide = verticalAt({540.0f, 960.0f});
  const float tall = verticalAt({360.0f, 840.0f});
  EXPECT_GT(tall, wide);
  // The same width on both: tan(h / 2) = aspect x tan(v / 2).
  for (const auto& [screen, vertical] : {std::pair{glm::vec2(540.0f, 960.0f), wide}, std::pair{glm::vec2(360.0f, 840.0f), tall}})
    EXPECT_NEAR(std::tan(glm::radians(0.5f * vertical)) * screen.x / screen.y, std::tan(glm::radians(15.0f)), 1e-5f);
  // Zero switches the fixed width off, so the camera's own vertical angle holds again on any
  // screen shape.
  mainCamera.horizontalFieldOfView = 0.0f;
  EXPECT_FLOAT_EQ(verticalAt({360.0f, 840.0f}), 50.0f);
}

TEST_F(SceneFrameTest, AShakeJittersThePictureNotTheCameraAndDiesAway) {
  auto& shake = camera->object().Add<engine::CameraShake>();
  shake.amplitude = 0.2f;
  shake.duration = 0.3f;
  const glm::vec3 still = camera->Position();
  // A shake that was added but not yet played must leave the picture still.
  EXPECT_EQ(Frame().camera.position, still);
  shake.Play();
  float largest = 0.0f;
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 offset = Frame().camera.position - still;
    // The bound is 0.26, somewhat above the amplitude, since the length joins the x and y offsets.
    EXPECT_LE(glm::length(offset), 0.2f * 1.3f);
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    largest = std::max(largest, glm::length(offset));
    // The jitter goes only into the frame's copy of the position. If it were written to the
    // transform, the offsets would add up from frame to frame and the camera would drift.
    EXPECT_EQ(camera->Position(), still);
  }
  // Without this check the loop would also pass for a shake that never moves anything.
  EXPECT_GT(largest, 0.05f);
  // These ten frames come on top of the twelve above, and together they must outlast the 0.3
  // second shake.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Frame().camera.position, still);
  // The shaft's depth follows the camera, not the jitter.
  EXPECT_FLOAT_EQ(Frame().shaft.depthMeters, 0.0f);
}

TEST_F(SceneFrameTest, TheShaftIsAsTheBackdropOnTheCameraSays) {
  // Without a backdrop: plain grey rock, no lamps, the default width.
  const ShaftDesc plain = Frame().shaft;
  EXPECT_EQ(plain.topColor, plain.deepColor);
  EXPECT_FLOAT_EQ(plain.lampColor.a, 0.0f);

  auto& backdrop = camera->object().Add<engine::Backdrop>();
  backdrop.leftWallX = -2.78f;
  backdrop.rightWallX = 3.1f;
  backdrop.topColor = kBallBlue;
  backdrop.deepColor = kRopeBase;
  backdrop.lampColor = kTint;
  backdrop.metersToDeepest = 42.0f;
  backdrop.backWallZ = 9.0f;
  backdrop.bandSpacing = 0.8f;
  const ShaftDesc shaft = Frame().shaft;
  EXPECT_EQ(shaft.topColor, kBallBlue);
  EXPECT_EQ(shaft.deepColor, kRopeBase);
  EXPECT_EQ(shaft.lampColor, kTint);
  EXPECT_FLOAT_EQ(shaft.metersToDeepest, 42.0f);
  EXPECT_FLOAT_EQ(shaft.backWallZ, 9.0f);
  EXPECT_FLOAT_EQ(shaft.bandSpacing, 0.8f);
  EXPECT_FLOAT_EQ(shaft.halfWidth, 2.78f);  // the nearer wall from the camera's x

  // A disabled backdrop counts as none, so the plain grey returns although the component is still
  // on the camera.
  backdrop.SetEnabled(false);
  EXPECT_EQ(Frame().shaft.topColor, plain.topColor);
}

// The result is the smaller of the distances from centerX to the two walls: for walls at -3 and 3
// and a centre of 1 they are 4 and 2, giving 2. An empty result means that no usable width exists,
// which includes a centre that lies between the walls but too close to one.
TEST(ShaftHalfWidth, IsTheNearerWallUnlessTheCameraIsNotBetweenThem) {
  struct Case {
    float left, right, centerX;
    std::optional<float> halfWidth;
  };
  for (const Case& c : {Case{-3.0f, 3.0f, 0.0f, 3.0f}, Case{-3.0f, 3.0f, 1.0f, 2.0f}, Case{-2.0f, 4.0f, 0.0f, 2.0f},
                        Case{-3.0f, 3.0f, 2.75f, std::nullopt},  // a quarter unit from the right wall
                        Case{-3.0f, 3.0f, 5.0f, std::nullopt},   // beyond the right wall
                        Case{3.0f, -3.0f, 0.0f, std::nullopt}}) {  // the walls swapped
    EXPECT_EQ(ShaftHalfWidth(c.left, c.right, c.centerX), c.halfWidth) << c.left << " " << c.right << " " << c.centerX;
  }
}

TEST_F(SceneFrameTest, ARopeIsOneTubeThroughItsParticlesAndATornOneIsTwo) {
  const FrameDesc& whole = Frame();
  ASSERT_EQ(whole.ropes.size(), 1u);
  const RopeDesc& tube = whole.ropes[0];
  EXPECT_EQ(tube.points.size(), static_cast<std::size_t>(kRopeParticles));
  EXPECT_FLOAT_EQ(tube.radius, kRopeThickness);
  EXPECT_EQ(tube.baseColor, kRopeBase);
  EXPECT_EQ(tube.fresnelColor, kRopeRim);
  EXPECT_FLOAT_EQ(tube.fresnelPower, 1.5f);
  // The solver keeps particles under its own indices, so the rope's particle 3 has to be looked up
  // through SolverIndices.
  const auto positions = rope->Solver()->RenderablePositions();
  EXPECT_EQ(tube.points[3], glm::vec3(positions[static_cast<std::size_t>(rope->SolverIndices()[3])]));

  // Cuts between particles 4 and 5, leaving 0 to 4 and 5 to 9: two tubes of five points with no
  // particle added or lost.
  ASSERT_TRUE(rope->Tear(4));
  const FrameDesc& torn = Frame();
  ASSERT_EQ(torn.ropes.size(), 2u);
  EXPECT_EQ(torn.ropes[0].points.size(), 5u);
  EXPECT_EQ(torn.ropes[1].points.size(), 5u);
  // The piece torn off must keep the look of the rope it came from.
  EXPECT_EQ(torn.ropes[1].baseColor, kRopeBase);
}

TEST_F(SceneFrameTest, ARopeEndDrawnWhereItsEndPointIsNowAfterATweenMovedItPastTheStep) {
  // Both ends pinned to points; one slides on after the frame's steps, as the placing tween does.
  engine::Transform& left = scene().CreateObject("Left End").transform();
  engine::Transform& right = scene().CreateObject("Right End").transform();
  const auto& blueprint = *rope->Blueprint();
  const int lastGroup = static_cast<int>(blueprint.Groups().size()) - 1;
  // Blueprint positions are local to the rope, and w = 1 lets the rope's own translation apply.
  // Starting the points exactly at the rope's ends means that pinning does not pull the rope at
  // first.
  left.SetPosition(glm::vec3(rope->transform().LocalToWorld() * glm::vec4(blueprint.Positions().front(), 1.0f)));
  right.SetPosition(glm::vec3(rope->transform().LocalToWorld() * glm::vec4(blueprint.Positions().back(), 1.0f)));
  rope->object().Add<rope::RopeAttachment>().Point(&left, 0);
  rope->object().Add<rope::RopeAttachment>().Point(&right, lastGroup);
  for (int i = 0; i < 30; ++i) engine.Tick(kFrame);  // settled, pinned at both points
  const glm::vec3 moved{0.8f, 0.0f, 0.0f};
  right.SetPosition(right.Position() + moved);
  // Built without another tick, so the solver still has the end at its old place and the builder
  // has to make up the 0.8 units itself.
  const FrameDesc& frame = builder.Build(engine, kScreen);
  ASSERT_EQ(frame.ropes.size(), 1u);
  const std::vector<glm::vec3>& points = frame.ropes[0].points;
  EXPECT_LT(glm::distance(points.back(), right.Position()), 0.05f) << "the end reaches its point";
  EXPECT_LT(glm::distance(points.front(), left.Position()), 0.05f) << "the other end stays at its own";
  // No kink: the gaps between neighbours stay alike along the drawn rope.
  float shortest = 1e9f, longest = 0.0f;
  // Moving only the last particle would fail here. With nine gaps of about 4 / 9 = 0.44, the last
  // would grow to about 1.24, nearly three times the others; spread over the rope, each gap is
  // about 0.53.
  for (std::size_t i = 1; i < points.size(); ++i) {
    shortest = std::min(shortest, glm::distance(points[i - 1], points[i]));
    longest = std::max(longest, glm::distance(points[i - 1], points[i]));
  }
  EXPECT_LT(longest, 1.5f * shortest);
}

TEST_F(SceneFrameTest, ABallIsASphereInItsMaterialColourAndLeavesATrailWhileItMoves) {
  const FrameDesc& resting = Frame();
  ASSERT_EQ(resting.balls.size(), 1u);
  EXPECT_EQ(resting.balls[0].position, glm::vec3(1.0f, 3.0f, 0.0f));
  EXPECT_FLOAT_EQ(resting.balls[0].radius, 0.2f);
  EXPECT_EQ(resting.balls[0].color, kBallBlue);
  EXPECT_TRUE(resting.trails.empty());

  // Six steps of 0.1 bring the ball from y = 3.0 to 2.4, with a frame after each so that the trail
  // can record the way.
  for (int i = 1; i <= 6; ++i) {
    ball->SetPosition({1.0f, 3.0f - 0.1f * static_cast<float>(i), 0.0f});
    Frame();
  }
  const FrameDesc& falling = builder.Build(engine, kScreen);
  ASSERT_EQ(falling.trails.size(), 1u);
  const TrailDesc& desc = falling.trails[0];
  EXPECT_EQ(desc.points.back(), ball->Position());
  EXPECT_GT(desc.points.front().y, desc.points.back().y);  // oldest first
  EXPECT_EQ(desc.color, kTrailColor);
  EXPECT_FLOAT_EQ(desc.width, 0.4f);

  // A bounded trail reaches back along its path no further than its length.
  const float unboundedOldest = desc.points.front().y;
  trail->maxLength = 0.25f;
  const FrameDesc& bounded = builder.Build(engine, kScreen);
  ASSERT_EQ(bounded.trails.size(), 1u);
  const std::vector<glm::vec3>& points = bounded.trails[0].points;
  EXPECT_EQ(points.back(), ball->Position());
  float length = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
  // The oldest end is cut between two recorded points: with points 0.1 apart, 0.25 covers two
  // whole gaps and half of the third.
  EXPECT_NEAR(length, 0.25f, 1e-5f);
  EXPECT_LT(points.front().y, unboundedOldest);
  // Zero lifts the bound, so the trail below vanishes by fading and not by being cut short.
  trail->maxLength = 0.0f;

  // At rest again, the old points fade out and the trail goes.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(Frame().trails.empty());
}

TEST_F(SceneFrameTest, PegsTurnAsTheirObjects) {
  const FrameDesc& frame = Frame();
  ASSERT_EQ(frame.pegs.size(), 1u);
  // The 30 degrees set as a rotation about z must come back as a plain angle.
  EXPECT_NEAR(frame.pegs[0].rotationZDegrees, 30.0f, 1e-3f);
  EXPECT_EQ(frame.pegs[0].position, glm::vec3(-2.0f, 0.0f, 0.0f));
}

TEST_F(SceneFrameTest, APlayedEffectBurstsInItsTintForItsDuration) {
  EXPECT_TRUE(Frame().bursts.empty());
  effect->Play();
  // Six frames here and one more below make the age of seven frames that is checked. Thirty
  // further frames then carry the burst past its 0.5 second duration.
  for (int i = 0; i < 6; ++i) Frame();
  const FrameDesc& bursting = Frame();
  ASSERT_EQ(bursting.bursts.size(), 1u);
  EXPECT_EQ(bursting.bursts[0].color, kTint);
  EXPECT_NEAR(bursting.bursts[0].ageSeconds, 7.0 * kFrame, 1e-4);
  EXPECT_EQ(bursting.bursts[0].particleCount, 12);
  EXPECT_EQ(bursting.bursts[0].origin, glm::vec3(0.5f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(bursting.bursts[0].flashSize, 0.7f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(Frame().bursts.empty());
}

TEST_F(SceneFrameTest, WorldCanvasLabelsStandInTheWorldAndScreenLabelsStayOnTheScreen) {
  const FrameDesc& frame = Frame();
  ASSERT_EQ(frame.labels.size(), 1u);
  EXPECT_EQ(frame.labels[0].text, "12 M");
  EXPECT_EQ(frame.labels[0].position, glm::vec3(0.0f, -1.0f, -0.5f));
  // A world label is drawn at a hundredth of its font size: 56 becomes 0.56 units.
  EXPECT_FLOAT_EQ(frame.labels[0].style.size, 0.56f);
  ASSERT_EQ(frame.ui.size(), 1u);
  EXPECT_EQ(frame.ui[0].text, "100");
}

// The builder keeps what it found in the scene between frames; each change below must show in
// the very next frame.
// A frame drawn between two steps: what moved is drawn part of the way from where it was before
// the last step, and the scene is put back exactly as the step left it.
TEST_F(SceneFrameTest, BetweenTwoStepsWhatMovedIsDrawnPartWayAndTheSceneIsPutBackExactly) {
  Frame();  // the rope joins its solver
  // Must come before the tick: this stores the poses that the drawing between steps starts from.
  builder.KeepPose(engine);
  // A copy, because RenderablePositions gives a view of the live values, which the tick and the
  // loop below overwrite.
  const std::vector<glm::vec4> keptRope(rope->Solver()->RenderablePositions().begin(),
                                        rope->Solver()->RenderablePositions().end());
  engine.Tick(kFrame);
  // What the step moved: the rope a unit down, the ball and the camera.
  for (const int particle : rope->SolverIndices())
    rope->Solver()->RenderablePositions()[static_cast<std::size_t>(particle)].y -= 1.0f;
  ball->SetPosition({3.0f, 3.0f, 0.0f});
  camera->SetPosition({0.0f, 1.0f, -10.0f});
  // Created after KeepPose, so it has no earlier place to be drawn from and must appear where it
  // stands.
  engine::SceneObject& late = scene().CreateObject("Made in the last step");
  late.transform().SetPosition({-1.0f, 2.0f, 0.0f});
  auto& lateMesh = late.Add<engine::MeshRenderer>();
  lateMesh.mesh = engine::MeshKind::Sphere;
  lateMesh.material = Material(kBallBlue);
  const std::vector<glm::vec4> presentRope(rope->Solver()->RenderablePositions().begin(),
                                           rope->Solver()->RenderablePositions().end());
  const engine::Transform::Pose ballPose = ball->LocalPose();

  // A quarter of the way from the kept pose to the present one: the ball goes from x = 1 to 3 and
  // is drawn at 1.5, the camera from y = 5 to 1 and is drawn at 4.
  const FrameDesc& between = builder.Build(engine, kScreen, 0.25);
  ASSERT_EQ(between.balls.size(), 2u);
  EXPECT_NEAR(between.balls[0].position.x, 1.5f, 1e-5f);
  EXPECT_EQ(between.balls[1].position, glm::vec3(-1.0f, 2.0f, 0.0f)) << "drawn where it was made";
  EXPECT_NEAR(between.camera.position.y, 4.0f, 1e-5f);
  ASSERT_EQ(between.ropes.size(), 1u);
  const std::size_t middle = kRopeParticles / 2;
  const float keptY = keptRope[static_cast<std::size_t>(rope->SolverIndices()[middle])].y;
  const float presentY = presentRope[static_cast<std::size_t>(rope->SolverIndices()[middle])].y;
  // Guards the next check, which would hold for any fraction if the particle had not moved.
  ASSERT_NE(keptY, presentY) << "the rope moved in the step";
  EXPECT_NEAR(between.ropes[0].points[middle].y, keptY + 0.25f * (presentY - keptY), 1e-5f);

  EXPECT_TRUE(ball->LocalPose() == ballPose) << "put back bit for bit";
  EXPECT_EQ(camera->Position(), glm::vec3(0.0f, 1.0f, -10.0f));
  const std::span<const glm::vec4> after = rope->Solver()->RenderablePositions();
  // The form with four iterators also compares the lengths, so a change in the number of particles
  // fails too.
  EXPECT_TRUE(std::equal(after.begin(), after.end(), presentRope.begin(), presentRope.end()));
  // The tolerance of 0 asks for the exact present position; a blend that rounds at fraction 1
  // would fail.
  EXPECT_NEAR(builder.Build(engine, kScreen, 1.0).balls[0].position.x, 3.0f, 0.0f) << "at 1, the present";
}

TEST_F(SceneFrameTest, BallsAddedDestroyedOrChangedShowInTheNextFrame) {
  ASSERT_EQ(Frame().balls.size(), 1u);

  engine::SceneObject& second = scene().CreateObject("Second Ball");
  second.transform().SetPosition({-1.0f, 2.0f, 0.0f});
  auto& mesh = second.Add<engine::MeshRenderer>();
  mesh.mesh = engine::MeshKind::Sphere;
  mesh.material = Material(kBallBlue);
  auto& collider = second.Add<physics::SphereCollider>();
  collider.radius = 0.3f;
  const FrameDesc& two = Frame();
  ASSERT_EQ(two.balls.size(), 2u);
  EXPECT_FLOAT_EQ(two.balls[1].radius, 0.3f);

  // A material's colour, a collider's radius, a collider taken away, an object hidden.
  mesh.material->SetMainColor(kTint);
  collider.radius = 0.35f;
  const FrameDesc& changed = Frame();
  ASSERT_EQ(changed.balls.size(), 2u);
  EXPECT_EQ(changed.balls[0].color, kBallBlue);
  EXPECT_EQ(changed.balls[1].color, kTint);
  EXPECT_FLOAT_EQ(changed.balls[1].radius, 0.35f);
  // The collider reference is dead from here on. The frame is built with no tick between, so the
  // builder must notice the loss at once and not read the radius it found earlier.
  scene().DestroyNow(collider);
  EXPECT_FLOAT_EQ(builder.Build(engine, kScreen).balls[1].radius, 0.5f);  // half the unit scale
  second.SetSwitchedOn(false);
  EXPECT_EQ(Frame().balls.size(), 1u);
  second.SetSwitchedOn(true);
  EXPECT_EQ(Frame().balls.size(), 2u);
  // Under a parent switched off, and back out.
  engine::SceneObject& holder = scene().CreateObject("Holder");
  holder.SetSwitchedOn(false);
  // The ball's own switch stays on; it is hidden only through its new parent, so looking at the
  // object's own switch would not be enough.
  second.transform().SetParent(&holder.transform());
  EXPECT_EQ(Frame().balls.size(), 1u);
  holder.SetSwitchedOn(true);
  EXPECT_EQ(Frame().balls.size(), 2u);

  // Destroyed, before and after the end of the frame frees it.
  scene().DestroyNow(second);
  // Built straight after the destruction, before any tick, when a kept pointer to the second ball
  // would already be out of use.
  EXPECT_EQ(builder.Build(engine, kScreen).balls.size(), 1u);
  EXPECT_EQ(Frame().balls.size(), 1u);
  // The object lives on until the tick inside Frame ends. Its trail renderer sits on the same
  // object and goes with it, so the ball and trail pointers must not be used after this.
  scene().DestroyAtFrameEnd(ball->object());
  EXPECT_TRUE(Frame().balls.empty());
  EXPECT_TRUE(Frame().trails.empty());
}

TEST_F(SceneFrameTest, ATrailAtRestStillShowsAsSoonAsItsBallMovesOrItsPointsAreReplaced) {
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame().trails.empty());
  // A single jump of 0.5 after a long rest has to give a trail in the very next frame, so a trail
  // once found empty cannot simply be passed over.
  ball->SetPosition({1.0f, 2.5f, 0.0f});
  const FrameDesc& jumped = Frame();
  ASSERT_EQ(jumped.trails.size(), 1u);
  EXPECT_EQ(jumped.trails[0].points.back(), glm::vec3(1.0f, 2.5f, 0.0f));

  // Small steps either way, each too short to draw alone, add up to a trail long enough.
  for (int i = 0; i < 40; ++i) Frame();
  ASSERT_TRUE(Frame().trails.empty());
  ball->SetPosition({1.0f, 2.56f, 0.0f});
  ASSERT_TRUE(Frame().trails.empty());
  // Up 0.06 and then down 0.12 makes a path of 0.18, yet the ball is only 0.06 from where it
  // rested, a distance that was too short to draw a moment ago. The length must therefore be taken
  // along the path.
  ball->SetPosition({1.0f, 2.44f, 0.0f});
  EXPECT_EQ(Frame().trails.size(), 1u);

  for (int i = 0; i < 40; ++i) Frame();
  ASSERT_TRUE(Frame().trails.empty());
  // Points put in by hand (a long streak above the ball) are read as they are.
  const double now = engine.GetTime().GameSeconds();
  trail->points.clear();
  // The five points run from y = 4.0 down to 3.2 and carry the present time, so none has begun to
  // fade. The ball does not move and no tick follows, so only the replaced points can bring the
  // trail back.
  for (int i = 0; i < 5; ++i) trail->points.push_back({glm::vec3(1.0f, 4.0f - 0.2f * static_cast<float>(i), 0.0f), now});
  EXPECT_EQ(builder.Build(engine, kScreen).trails.size(), 1u);
}

// The signs catch a turn read the wrong way round, and 170 catches a formula that works only up to
// 90 degrees: an arcsine alone would read it as 10.
TEST(RotationZ, ReadsTheTurnAboutZ) {
  for (float degrees : {-35.0f, -8.0f, 0.0f, 8.0f, 35.0f, 170.0f})
    EXPECT_NEAR(RotationZDegrees(engine::AngleAxisDegrees(degrees, {0.0f, 0.0f, 1.0f})), degrees, 1e-3f) << degrees;
}

}  // namespace
}  // namespace gfx
