// Every screenshot state of the program (--screenshot-state), drawn offscreen through the same
// script as the program's, and what matters in its pixels: the play framed between the top bar
// and the shop, real icons and labels that fit, the warning shading, the moment of a tear, the
// settings panel, the house ad, a sale whose trails stay streaks, a tall phone that still shows
// the whole shaft, and the biggest piles the game makes (the heaviest kind at its cap, the first
// kind at twice its cap where the stream stops) that stay between the top bar and the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "frame_picture.h"
#include "game/player_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/high_score.h"
#include "gameplay/rope.h"
#include "gameplay/rope_info.h"
#include "gameplay/rope_point.h"
#include "gfx/burst_simulation.h"
#include "gfx/scene/screen_ui.h"
#include "host_fixture.h"
#include "program/game_controls.h"
#include "program/program_options.h"
#include "program/screenshot_script.h"
#include "rope/scene/simulated_rope.h"
#include "physics/scene/sphere_collider.h"
#include "rope/scene/solver_component.h"
#include "sdk/ads/ad_network.h"

namespace host_testing {
namespace {

constexpr std::uint64_t kFramesBeforeActing = program::kDefaultScreenshotFrames;
constexpr int kMaxFrames = 6 * 60 * 60;            // more than the script waits before it gives up
// A world point this close to the frame's edge (pixels) counts as cut off.
constexpr float kEdgeMargin = 2.0f;
// A sale's largest region of one light colour in the shaft, as a share of the shaft's area: a
// few balls' worth. Trails that merge into a slab make a region tens of times larger.
constexpr float kMaxOneColourShare = 0.005f;
constexpr float kLightLuminance = 0.55f;  // trails and white balls; the shaft's rock is darker
constexpr int kSameColourTolerance = 16;  // of 255, per channel, from the region's first pixel

float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The largest 4-connected region of pixels within the tolerance of its first pixel's colour,
// among light pixels, in rows [top, bottom).
int LargestLightOneColourRegion(const gfx::ImageRgba& image, int top, int bottom) {
  const int width = image.width;
  std::vector<char> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height), 0);
  const auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
  const auto near = [](const std::uint8_t* a, const std::uint8_t* b) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > kSameColourTolerance) return false;
    return true;
  };
  int largest = 0;
  std::vector<glm::ivec2> stack;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      if (seen[index(x, y)]) continue;
      const std::uint8_t* seed = image.At(x, y);
      if (Luminance(glm::vec3(seed[0], seed[1], seed[2]) / 255.0f) < kLightLuminance) continue;
      int size = 0;
      stack.assign(1, {x, y});
      seen[index(x, y)] = 1;
      while (!stack.empty()) {
        const glm::ivec2 p = stack.back();
        stack.pop_back();
        ++size;
        for (const glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
          const glm::ivec2 q = p + step;
          if (q.x < 0 || q.x >= width || q.y < top || q.y >= bottom || seen[index(q.x, q.y)]) continue;
          if (!near(image.At(q.x, q.y), seed)) continue;
          seen[index(q.x, q.y)] = 1;
          stack.push_back(q);
        }
      }
      largest = std::max(largest, size);
    }
  }
  return largest;
}

// What a state's picture is checked against: the picture, the scene it shows and the band of the
// screen between the top bar and the shop row (pixel rows, origin top-left).
struct Shot {
  const Picture& picture;
  engine::Scene& scene;
  float bandTop = 0.0f;
  float bandBottom = 0.0f;

  bool InBand(glm::vec2 pixel) const {
    return pixel.y > bandTop && pixel.y < bandBottom && pixel.x > kEdgeMargin && pixel.x < picture.Size().x - kEdgeMargin;
  }
  bool InFrame(glm::vec2 pixel) const {
    return pixel.x > kEdgeMargin && pixel.x < picture.Size().x - kEdgeMargin && pixel.y > 0.0f &&
           pixel.y < picture.Size().y;
  }
  const vesk::game::PlayerManager& Play() const { return *scene.FindFirst<vesk::game::PlayerManager>(); }
  const gfx::UiElementDesc* Ui(const std::string& text) const {
    for (const gfx::UiElementDesc& element : picture.Frame().ui)
      if (element.text == text) return &element;
    return nullptr;
  }
  int CountIcons(gfx::IconShape icon) const {
    return static_cast<int>(std::count_if(picture.Frame().ui.begin(), picture.Frame().ui.end(), [icon](const auto& e) {
      return e.visible && e.sprite == gfx::SpriteShape::Icon && e.icon == icon;
    }));
  }
  const gfx::UiElementDesc* Icon(gfx::IconShape icon) const {
    for (const gfx::UiElementDesc& element : picture.Frame().ui)
      if (element.sprite == gfx::SpriteShape::Icon && element.icon == icon) return &element;
    return nullptr;
  }
  // The colour at a point of an icon, in its own square (-1 to 1 across, y down).
  glm::vec3 IconColor(const gfx::UiElementDesc& icon, glm::vec2 q) const {
    const float side = std::min(icon.size.x, icon.size.y);
    return picture.ColorAt(icon.position + 0.5f * icon.size + 0.5f * side * q);
  }
};

// Every particle of the rope lands in the band.
void ExpectRopeInBand(const Shot& shot, const rope::SimulatedRope& rope, const char* which) {
  ASSERT_TRUE(rope.IsLoaded()) << which;
  const auto positions = rope.Solver()->RenderablePositions();
  int outside = 0;
  for (const int index : rope.SolverIndices()) {
    const std::optional<glm::vec2> pixel = shot.picture.PixelOf(glm::vec3(positions[static_cast<std::size_t>(index)]));
    if (!pixel || !shot.InBand(*pixel)) ++outside;
  }
  EXPECT_EQ(outside, 0) << "particles of the " << which << " rope outside the band between the top bar and the shop";
}

// The top rope and the next one, with the next one's label, between the top bar and the shop.
void ExpectPlayFramed(const Shot& shot) {
  const vesk::game::PlayerManager& play = shot.Play();
  ASSERT_GE(play.ropes.size(), 2u);
  ASSERT_TRUE(play.ropes[0] && play.ropes[1]);
  ExpectRopeInBand(shot, *play.ropes[0], "top");
  ExpectRopeInBand(shot, *play.ropes[1], "next");
  const Rope* next = play.ropes[1]->object().Find<Rope>();
  ASSERT_TRUE(next && next->ropeInfo && next->ropeInfo->text);
  const engine::TextLabel& label = *next->ropeInfo->text;
  const std::optional<glm::vec2> at = shot.picture.PixelOf(label.transform().Position());
  ASSERT_TRUE(at.has_value());
  EXPECT_TRUE(shot.InBand(*at)) << "the next rope's label \"" << label.text << "\" at " << at->x << ", " << at->y;
}

void CheckStart(const Shot& shot) {
  ExpectPlayFramed(shot);
  // Real icons where placeholders were: a gear, an arrow between the balls, a growth chart and
  // flat coins (not shaded like the yellow ball).
  EXPECT_EQ(shot.CountIcons(gfx::IconShape::Gear), 1);
  EXPECT_EQ(shot.CountIcons(gfx::IconShape::ArrowRight), 1);
  EXPECT_EQ(shot.CountIcons(gfx::IconShape::Growth), 1);
  EXPECT_GE(shot.CountIcons(gfx::IconShape::Coin), 3);
  const gfx::UiElementDesc* gear = shot.Icon(gfx::IconShape::Gear);
  ASSERT_NE(gear, nullptr);
  EXPECT_GT(Luminance(shot.IconColor(*gear, {0.0f, -0.5f})), 0.8f) << "the gear's ring is drawn";
  EXPECT_LT(Luminance(shot.IconColor(*gear, {0.0f, 0.0f})), 0.5f) << "the gear has its hole";
  EXPECT_LT(Luminance(shot.IconColor(*gear, {0.7f, 0.7f})), 0.5f) << "the gear is round, not a square";
  const gfx::UiElementDesc* coin = shot.Icon(gfx::IconShape::Coin);
  ASSERT_NE(coin, nullptr);
  EXPECT_LT(Luminance(shot.IconColor(*coin, {0.9f, 0.0f})), 0.9f * Luminance(shot.IconColor(*coin, {0.6f, 0.0f})))
      << "the coin has a darker rim";
  // Buttons say what they do, the income button what an upgrade raises.
  EXPECT_NE(shot.Ui("BUY BALL"), nullptr);
  EXPECT_NE(shot.Ui("INCOME"), nullptr);
  EXPECT_NE(shot.Ui("+0/ball"), nullptr);
  EXPECT_NE(shot.Ui("next: +1/ball"), nullptr);
  // A first-time player is told how to play.
  const gfx::UiElementDesc* hint = shot.Ui("Tap to drop faster");
  ASSERT_NE(hint, nullptr);
  EXPECT_GT(hint->textStyle.color.a, 0.5f);
  EXPECT_TRUE(shot.InBand(hint->position + 0.5f * hint->size));
  // The version is small and inside the top bar.
  const auto version = std::find_if(shot.picture.Frame().ui.begin(), shot.picture.Frame().ui.end(),
                                    [](const auto& e) { return e.text.rfind("V.", 0) == 0; });
  ASSERT_NE(version, shot.picture.Frame().ui.end());
  EXPECT_LT(version->textStyle.size, 0.02f * shot.picture.Size().y);
  EXPECT_LT(version->position.y + version->size.y, shot.bandTop + 1.0f);
}

bool WarningRed(glm::vec3 c) { return c.r > 0.75f && c.g < 0.4f && c.b < 0.35f; }

// Pixels of the warning red within a few pixels of the rope's path.
int WarningPixelsAlong(const Shot& shot, const rope::SimulatedRope& rope) {
  constexpr int kReach = 4;  // about the tube's radius on screen
  const auto positions = rope.Solver()->RenderablePositions();
  std::vector<glm::ivec2> found;
  for (const int index : rope.SolverIndices()) {
    const std::optional<glm::vec2> pixel = shot.picture.PixelOf(glm::vec3(positions[static_cast<std::size_t>(index)]));
    if (!pixel) continue;
    for (int dy = -kReach; dy <= kReach; ++dy) {
      for (int dx = -kReach; dx <= kReach; ++dx) {
        const glm::ivec2 at = glm::ivec2(*pixel) + glm::ivec2(dx, dy);
        if (at.x < 0 || at.y < 0 || at.x >= shot.picture.Image().width || at.y >= shot.picture.Image().height) continue;
        if (WarningRed(shot.picture.ColorAt(glm::vec2(at))) && std::find(found.begin(), found.end(), at) == found.end())
          found.push_back(at);
      }
    }
  }
  return static_cast<int>(found.size());
}

void CheckWarning(const Shot& shot) {
  const vesk::game::PlayerManager& play = shot.Play();
  ASSERT_GE(play.ropes.size(), 2u);
  // The rope near its end glows red along its rim; the next one, at rest, does not.
  EXPECT_GE(WarningPixelsAlong(shot, *play.ropes[0]), 20);
  EXPECT_LE(WarningPixelsAlong(shot, *play.ropes[1]), 4);
}

void CheckTear(const Shot& shot) {
  const gfx::FrameDesc& frame = shot.picture.Frame();
  const auto flash = std::find_if(frame.bursts.begin(), frame.bursts.end(), [](const gfx::BurstDesc& burst) {
    return burst.flashSize > 0.0f && burst.ageSeconds < gfx::kBurstFlashSeconds;
  });
  ASSERT_NE(flash, frame.bursts.end()) << "the tear's flash is on";
  const std::optional<glm::vec2> at = shot.picture.PixelOf(flash->origin);
  ASSERT_TRUE(at.has_value());
  EXPECT_TRUE(shot.InBand(*at));
  EXPECT_GT(Luminance(shot.picture.ColorAt(*at)), 0.6f) << "the tear point lights up";
  // "+3 M" by the depth label.
  const auto popup = std::find_if(frame.labels.begin(), frame.labels.end(),
                                  [](const gfx::LabelDesc& label) { return label.text == "+3 M"; });
  ASSERT_NE(popup, frame.labels.end());
  EXPECT_GT(popup->style.color.a, 0.5f);
  const std::optional<glm::vec2> popupAt = shot.picture.PixelOf(popup->position);
  ASSERT_TRUE(popupAt.has_value());
  EXPECT_TRUE(shot.InBand(*popupAt));
  // The picture shakes; the camera that the play moves does not.
  const engine::Camera* camera = shot.scene.FindFirst<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const glm::vec3 shaken = frame.camera.position - camera->transform().Position();
  EXPECT_GT(glm::length(shaken), 0.0f);
  EXPECT_LE(glm::length(shaken), camera->object().Find<engine::CameraShake>()->amplitude * 1.3f);
  EXPECT_FLOAT_EQ(camera->transform().Position().x, 0.0f);
}

void CheckSettings(const Shot& shot) {
  EXPECT_EQ(shot.CountIcons(gfx::IconShape::Cross), 1) << "the panel closes with a cross";
  // The panel's window under its switches, where nothing else is drawn.
  const glm::vec3 centre = shot.picture.ColorAt(shot.picture.Size() * glm::vec2(0.5f, 0.6f));
  EXPECT_NEAR(centre.r, 0.12f, 0.04f);
  EXPECT_NEAR(centre.g, 0.14f, 0.04f);
  EXPECT_NEAR(centre.b, 0.22f, 0.04f);
}

void CheckInterstitial(const Shot& shot) {
  EXPECT_TRUE(sdk::ads::AdNetwork::ShowingAd().has_value());
  EXPECT_GT(Luminance(shot.picture.ColorAt(0.5f * shot.picture.Size() + glm::vec2(0.0f, 0.2f * shot.picture.Size().y))),
            0.9f) << "the house ad's card covers the middle";
}

void CheckSale(const Shot& shot) {
  const gfx::FrameDesc& frame = shot.picture.Frame();
  EXPECT_GE(frame.trails.size(), 20u) << "a pile in flight";
  const int band = static_cast<int>(shot.bandBottom - shot.bandTop) * shot.picture.Image().width;
  const int largest = LargestLightOneColourRegion(shot.picture.Image(), static_cast<int>(shot.bandTop),
                                                  static_cast<int>(shot.bandBottom));
  EXPECT_LT(static_cast<float>(largest), kMaxOneColourShare * static_cast<float>(band))
      << "the trails merge into a block of " << largest << " pixels of one colour";
}

void CheckTall(const Shot& shot) {
  EXPECT_EQ(shot.picture.Size(), glm::vec2(360.0f, 840.0f));
  ExpectPlayFramed(shot);
  const gfx::FrameDesc& frame = shot.picture.Frame();
  const vesk::game::PlayerManager& play = shot.Play();
  // Both walls at the heights of the top and the next rope, every rope end point, every label of
  // a rope in view: all inside the frame.
  for (std::size_t i = 0; i < 2; ++i) {
    const float y = play.ropes[i]->transform().Position().y;
    for (const float side : {-1.0f, 1.0f}) {
      const std::optional<glm::vec2> wall = shot.picture.PixelOf({side * frame.shaft.halfWidth, y, 0.0f});
      ASSERT_TRUE(wall.has_value());
      EXPECT_TRUE(shot.InFrame(*wall)) << "the wall at x " << side * frame.shaft.halfWidth << " is at " << wall->x;
    }
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const Rope* rope = play.ropes[i]->object().Find<Rope>();
    ASSERT_NE(rope, nullptr);
    for (const engine::Ref<RopePoint>& point : {rope->ropePoint1, rope->ropePoint2}) {
      ASSERT_TRUE(point);
      const std::optional<glm::vec2> at = shot.picture.PixelOf(point->transform().Position());
      ASSERT_TRUE(at.has_value());
      EXPECT_TRUE(shot.InFrame(*at)) << "an end point at " << at->x;
    }
  }
  for (const gfx::LabelDesc& label : frame.labels) {
    const std::optional<glm::vec2> at = shot.picture.PixelOf(label.position);
    if (at && at->y > shot.bandTop && at->y < shot.bandBottom) {
      EXPECT_TRUE(shot.InFrame(*at)) << "the label \"" << label.text << "\" starts at " << at->x;
    }
  }
}

// A pile: every ball at rest, whole, between the top bar and the shop, and under the best-depth
// marker (a ball falling in from the stream may be on its way).
void ExpectPileInBand(const Shot& shot, int atLeast) {
  constexpr float kRestingSpeed = 0.5f;
  constexpr float kMostFallingShare = 0.02f;
  const BallSpawner* spawner = shot.scene.FindFirst<BallSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_GE(spawner->LiveBallCount(), atLeast);
  const HighScore* marker = shot.scene.FindFirst<HighScore>();
  const std::optional<glm::vec2> markerAt =
      marker && marker->object().IsOnInTree() ? shot.picture.PixelOf(marker->transform().Position()) : std::nullopt;
  int resting = 0;
  int outside = 0;
  int overMarker = 0;
  float highest = shot.picture.Size().y;
  for (const engine::Ref<Ball>& ball : spawner->balls) {
    const Ball* live = ball.Get();
    if (!live || !live->Rigidbody() || glm::length(live->Rigidbody()->Velocity()) > kRestingSpeed) continue;
    ++resting;
    const glm::vec3 centre = live->transform().Position();
    const float radius = live->object().Find<physics::SphereCollider>()->radius;
    const std::optional<glm::vec2> top = shot.picture.PixelOf(centre + glm::vec3(0.0f, radius, 0.0f));
    const std::optional<glm::vec2> bottom = shot.picture.PixelOf(centre - glm::vec3(0.0f, radius, 0.0f));
    if (!top || !bottom || !shot.InBand(*top) || !shot.InBand(*bottom)) ++outside;
    if (top) highest = std::min(highest, top->y);
    if (top && markerAt && top->y < markerAt->y) ++overMarker;
  }
  EXPECT_GE(static_cast<float>(resting), (1.0f - kMostFallingShare) * static_cast<float>(spawner->LiveBallCount()))
      << "the pile has settled";
  EXPECT_EQ(outside, 0) << "balls of the pile outside the band between the top bar and the shop; the highest at "
                        << highest << ", the band from " << shot.bandTop;
  EXPECT_EQ(overMarker, 0) << "balls of the pile over the best-depth marker";
}

void CheckCap(const Shot& shot) {
  const BallSpawner& spawner = *shot.scene.FindFirst<BallSpawner>();
  EXPECT_EQ(spawner.ballMassId, BallSpawner::kLastBallKind) << "the largest cap pile";
  ExpectPileInBand(shot, spawner.BallCap());
}

void CheckCapTall(const Shot& shot) {
  EXPECT_EQ(shot.picture.Size(), glm::vec2(360.0f, 840.0f));
  CheckCap(shot);
}

void CheckCeiling(const Shot& shot) {
  const BallSpawner& spawner = *shot.scene.FindFirst<BallSpawner>();
  EXPECT_EQ(spawner.ballMassId, 0) << "the pile of a game left alone from the start";
  ExpectPileInBand(shot, spawner.BallCeiling());
}

struct StateCase {
  const char* name;
  std::function<void(const Shot&)> check;
  friend void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }
};

class ScreenshotStateTest : public GameHostTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  GameSettings Settings() override {
    script_ = program::ScreenshotScript::Make(GetParam().name, kFramesBeforeActing);
    GameSettings settings;
    if (!script_) return settings;
    settings.window = {script_->Size().width, script_->Size().height};
    settings.adjustHost = [this](host::SdlHostSettings& hostSettings) {
      hostSettings.frame.uiPoses = program::GameUiPoses();
      hostSettings.shouldDraw = [this](std::uint64_t frame) { return captured_ = script_->ReadyToCapture(*engine, frame); };
    };
    settings.hooks.beforeStep = [this](std::uint64_t frame) { script_->BeforeTick(*engine, frame); };
    return settings;
  }

  std::unique_ptr<program::ScreenshotScript> script_;
  bool captured_ = false;
};

TEST_P(ScreenshotStateTest, DrawsWhatMatters) {
  ASSERT_NE(script_, nullptr) << "no such screenshot state";
  for (int i = 0; i < kMaxFrames && !captured_; ++i) host->RunFrame();
  ASSERT_TRUE(captured_);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << "the moment came as scripted";
  const Picture picture(host->Screenshot(), *host->LastFrame());
  const glm::vec2 screen = picture.Size();
  const engine::SceneObject* bar = scene().FindByName("Top Bar");
  const engine::SceneObject* shop = scene().FindByName("Shop Row");
  ASSERT_TRUE(bar && shop);
  const Shot shot{picture, scene(), screen.y - gfx::ScreenRectOf(*bar, screen)->min.y,
                  screen.y - gfx::ScreenRectOf(*shop, screen)->max.y};
  GetParam().check(shot);
}

INSTANTIATE_TEST_SUITE_P(States, ScreenshotStateTest,
                         ::testing::Values(StateCase{"start", CheckStart}, StateCase{"warning", CheckWarning},
                                           StateCase{"tear", CheckTear}, StateCase{"settings", CheckSettings},
                                           StateCase{"interstitial", CheckInterstitial}, StateCase{"sale", CheckSale},
                                           StateCase{"tall", CheckTall}, StateCase{"cap", CheckCap},
                                           StateCase{"cap-tall", CheckCapTall}, StateCase{"ceiling", CheckCeiling}),
                         [](const auto& testCase) {
                           std::string name = testCase.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace host_testing
