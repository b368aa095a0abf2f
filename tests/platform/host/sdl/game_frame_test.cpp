// An offscreen frame of the real game scene a few seconds in: the current rope and the balls
// appear in their colours where the scene has them, projected through the scene's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "engine/renderers.h"
#include "game/player_manager.h"
#include "gfx/camera_math.h"
#include "host_fixture.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace host_testing {
namespace {

constexpr int kCherryKind = 3;  // a red ball kind: unlike the shaft and the first ropes
constexpr int kFramesIn = 240;  // four seconds: the stack is placed and balls are falling
// How alike two colours' hues are: the cosine between their RGB directions (lighting scales a
// colour and adds some white, which moves the direction a little).
constexpr float kSameHue = 0.97f;
// A ball's radius and the rope's, with a little to spare.
constexpr float kBallClearance = 0.22f;
// The rope's end particles sit inside its end points.
constexpr std::size_t kEndParticles = 2;

float HueLikeness(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  return la > 1e-4f && lb > 1e-4f ? glm::dot(a, b) / (la * lb) : 0.0f;
}

class Picture {
 public:
  Picture(gfx::ImageRgba image, const gfx::FrameDesc& frame) : image_(std::move(image)), frame_(frame) {
    size_ = {static_cast<float>(image_.width), static_cast<float>(image_.height)};
    camera_ = gfx::ComputeCameraMatrices(frame.camera, size_.x / size_.y);
  }

  // The pixel of a world point, when it is on the screen and neither the interface nor a
  // world label is drawn over it (within `margin` pixels).
  std::optional<glm::vec2> OpenPixel(glm::vec3 world, float margin) const {
    const std::optional<glm::vec2> pixel = gfx::ProjectToPixel(camera_, world, size_);
    if (!pixel || pixel->x < margin || pixel->y < margin || pixel->x > size_.x - margin || pixel->y > size_.y - margin)
      return std::nullopt;
    for (const gfx::UiElementDesc& element : frame_.ui) {
      const glm::vec2 low = element.position - glm::vec2(margin + element.shadow);
      const glm::vec2 high = element.position + element.size + glm::vec2(margin + element.shadow);
      if (pixel->x >= low.x && pixel->y >= low.y && pixel->x <= high.x && pixel->y <= high.y) return std::nullopt;
    }
    for (const gfx::LabelDesc& label : frame_.labels)
      if (NearLabel(label, world)) return std::nullopt;
    return pixel;
  }

  glm::vec3 ColorAt(glm::vec2 pixel) const {
    const std::uint8_t* p = image_.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }

 private:
  // A generous box around a label's text: each character is at most about 0.7 of the line high.
  static bool NearLabel(const gfx::LabelDesc& label, glm::vec3 world) {
    const float size = label.style.size;
    const float width = 0.7f * size * static_cast<float>(label.text.size()) + size;
    const float left = label.style.horizontal == gfx::HorizontalAlign::Left     ? -size
                       : label.style.horizontal == gfx::HorizontalAlign::Right ? -width
                                                                                : -0.5f * width;
    const glm::vec2 d(world.x - label.position.x, world.y - label.position.y);
    return d.x >= left && d.x <= left + width && std::abs(d.y) <= size;
  }

  gfx::ImageRgba image_;
  const gfx::FrameDesc& frame_;
  glm::vec2 size_{0.0f};
  gfx::CameraMatrices camera_;
};

class GameFrameTest : public GameHostTest {
 protected:
  GameSettings Settings() override {
    GameSettings settings;
    // A tall (9:21) phone: the current rope hangs clear of the shop row, which covers it on 9:16.
    settings.window = {540, 1260};
    settings.beforeLoad = [](engine::Engine& e) { e.Prefs().SetInt("BallMassId", kCherryKind); };
    return settings;
  }
};

TEST_F(GameFrameTest, TheRopeAndTheBallsShowTheirColoursWhereTheSceneHasThem) {
  Frames(kFramesIn);
  const Picture picture(DrawFrame(), *host->LastFrame());

  std::vector<const engine::MeshRenderer*> balls;
  for (const engine::MeshRenderer* renderer : scene().FindAll<engine::MeshRenderer>())
    if (renderer->mesh == engine::MeshKind::Sphere) balls.push_back(renderer);
  // A rope point with a ball or an end point in front of it shows those instead.
  const auto hidden = [&](glm::vec3 at) {
    for (const engine::MeshRenderer* ball : balls)
      if (glm::distance(glm::vec2(ball->transform().Position()), glm::vec2(at)) < kBallClearance) return true;
    return false;
  };

  // Every rope of the play: its particles as the solver has them, in its material's base colour.
  // A torn rope falling away keeps the warning rim it tore with.
  const auto* play = scene().FindFirst<vesk::game::PlayerManager>();
  ASSERT_NE(play, nullptr);
  int ropeSamples = 0;
  glm::vec3 someRopeColor(0.0f);
  for (const engine::MeshRenderer* renderer : scene().FindAll<engine::MeshRenderer>()) {
    const auto* rope = renderer->object().Find<rope::SimulatedRope>();
    if (renderer->mesh != engine::MeshKind::RopeTube || !rope || !rope->IsLoaded() || !play->HoldsRope(rope)) continue;
    const glm::vec3 ropeColor(renderer->DrawMaterial()->GetColor("_BaseColor"));
    someRopeColor = ropeColor;
    const auto positions = rope->Solver()->RenderablePositions();
    const std::span<const int> indices = rope->SolverIndices();
    for (std::size_t i = kEndParticles; i + kEndParticles < indices.size(); ++i) {
      const glm::vec3 at(positions[static_cast<std::size_t>(indices[i])]);
      const std::optional<glm::vec2> pixel = picture.OpenPixel(at, 3.0f);
      if (!pixel || hidden(at)) continue;
      ++ropeSamples;
      EXPECT_GT(HueLikeness(picture.ColorAt(*pixel), ropeColor), kSameHue) << "rope particle at " << at.x << ", " << at.y;
    }
  }
  EXPECT_GE(ropeSamples, 3) << "too little of the rope is in the open to check";

  // The balls: each at its object's position, in its material's colour.
  int ballSamples = 0;
  for (const engine::MeshRenderer* renderer : balls) {
    const glm::vec3 at = renderer->transform().Position();
    const std::optional<glm::vec2> pixel = picture.OpenPixel(at, 8.0f);
    if (!pixel) continue;
    ++ballSamples;
    const glm::vec3 ballColor(renderer->DrawMaterial()->MainColor());
    EXPECT_GT(HueLikeness(picture.ColorAt(*pixel), ballColor), kSameHue) << "ball at " << at.x << ", " << at.y;
    EXPECT_LT(HueLikeness(picture.ColorAt(*pixel), someRopeColor), kSameHue);
  }
  EXPECT_GE(ballSamples, 3) << "too few balls in the open to check";
}

}  // namespace
}  // namespace host_testing
