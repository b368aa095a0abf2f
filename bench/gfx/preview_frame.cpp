/*
 * Assembles a fixed scene description from the preview settings: camera, shaft, ropes, balls,
 * labels and interface. The rope shape is a formula rather than a simulation, and the same height
 * function places the rope points, the surface under the heap, the tear burst and the count
 * labels, which keeps them aligned. The Add functions append to separate lists of the frame and
 * read nothing back from it. No clock or changing random seed is involved, so equal settings
 * describe the same scene on repeated calls.
 */
#include "preview_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ball_pile.h"
#include "preview_ui.h"

namespace gfx::preview {
namespace {

constexpr float kHalfSpan = 2.95f;  // ropes reach from wall to wall
constexpr float kTopRopeY = 1.4f;
constexpr float kRopeSpacing = 2.1f;
constexpr float kLoadedSag = 0.9f;  // the top rope carries the heap
constexpr float kRestingSag = 0.12f;
constexpr int kRopeParticles = 40;
constexpr float kRopeRadius = 0.075f;
constexpr float kBallRadius = 0.085f;
constexpr float kLabelSize = 0.42f;
constexpr float kCameraY = -1.2f;

constexpr std::array<Color, 4> kRopeColors = {{{1.00f, 0.55f, 0.15f, 1.0f},
                                               {0.15f, 0.80f, 0.72f, 1.0f},
                                               {0.72f, 0.38f, 0.98f, 1.0f},
                                               {0.55f, 0.86f, 0.25f, 1.0f}}};
constexpr std::array<Color, 4> kBallColors = {{{0.26f, 0.56f, 1.00f, 1.0f},
                                               {1.00f, 0.80f, 0.20f, 1.0f},
                                               {0.96f, 0.28f, 0.36f, 1.0f},
                                               {0.32f, 0.86f, 0.44f, 1.0f}}};
constexpr Color kWarningColor{1.0f, 0.12f, 0.08f, 1.0f};
constexpr Color kPegColor{0.86f, 0.88f, 0.92f, 1.0f};
constexpr Color kLabelOutline{0.05f, 0.04f, 0.10f, 0.85f};

// The shaft in the game's look: blue rock at the top, violet far down, warm lamps.
ShaftDesc PreviewShaft(float depthMeters) {
  ShaftDesc shaft;
  shaft.depthMeters = depthMeters;
  shaft.metersToDeepest = 120.0f;
  shaft.backWallZ = 6.0f;
  shaft.bandSpacing = 1.6f;
  shaft.topColor = {0.16f, 0.42f, 0.62f, 1.0f};
  shaft.deepColor = {0.22f, 0.07f, 0.32f, 1.0f};
  shaft.lampColor = {1.0f, 0.78f, 0.42f, 1.0f};
  return shaft;
}

float RopeY(int index) { return kTopRopeY - kRopeSpacing * static_cast<float>(index); }
float RopeSag(int index) { return index == 0 ? kLoadedSag : kRestingSag; }

float SaggedHeight(int index, float x) {
  const float u = x / kHalfSpan;
  return RopeY(index) - RopeSag(index) * (1.0f - u * u);
}

std::vector<glm::vec3> RopePoints(int index, float fromX, float toX) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < kRopeParticles; ++i) {
    // Dividing by one less than the particle count puts the first and last points on fromX and
    // toX. A torn half also gets 40 points, so its points lie closer together than on a whole
    // rope.
    const float x = fromX + (toX - fromX) * static_cast<float>(i) / (kRopeParticles - 1);
    points.emplace_back(x, SaggedHeight(index, x), 0.0f);
  }
  return points;
}

// A half of a torn rope swung down about its end point by `angle` radians.
std::vector<glm::vec3> SwingDown(std::vector<glm::vec3> points, glm::vec3 pivot, float angle) {
  for (glm::vec3& p : points) {
    // d is taken before p changes, since both rotated coordinates need the old offset. z is left
    // alone.
    const glm::vec2 d(p.x - pivot.x, p.y - pivot.y);
    p.x = pivot.x + d.x * std::cos(angle) - d.y * std::sin(angle);
    p.y = pivot.y + d.x * std::sin(angle) + d.y * std::cos(angle);
  }
  return points;
}

RopeDesc Rope(int index, std::vector<glm::vec3> points, bool warning) {
  RopeDesc rope;
  rope.points = std::move(points);
  rope.radius = kRopeRadius;
  // Colours repeat from the fifth rope on.
  rope.baseColor = kRopeColors[static_cast<std::size_t>(index) % kRopeColors.size()];
  rope.fresnelColor = warning ? kWarningColor : rope.baseColor;
  // The warning look replaces the rope's own edge colour and also lowers the power from 4.0 to
  // 0.9; the base colour stays, so the rope can still be recognised.
  rope.fresnelPower = warning ? 0.9f : 4.0f;
  return rope;
}

void AddRopes(const PreviewSettings& settings, FrameDesc& frame) {
  for (int i = 0; i < settings.ropeCount; ++i) {
    const bool warning = i == settings.warningRope;
    // A tear replaces rope 0 with two entries, so frame.ropes then holds one more entry than
    // ropeCount and its positions no longer match rope indices.
    if (i == 0 && settings.tornTopRope) {
      const float tearX = 0.35f;
      // The pivots coincide with the outer ends of the curve, where the sag is zero, so those ends
      // stay put while the halves swing. The left half extends to the right of its pivot and needs
      // a negative angle to drop; the right half is mirrored and needs a positive one.
      const glm::vec3 left(-kHalfSpan, RopeY(0), 0.0f), right(kHalfSpan, RopeY(0), 0.0f);
      frame.ropes.push_back(
          Rope(0, SwingDown(RopePoints(0, -kHalfSpan, tearX), left, -0.55f), warning));
      frame.ropes.push_back(
          Rope(0, SwingDown(RopePoints(0, tearX, kHalfSpan), right, 0.7f), warning));
      BurstDesc burst;
      burst.origin = glm::vec3(tearX, SaggedHeight(0, tearX) - 0.25f, 0.0f);
      burst.color = kRopeColors[0];
      burst.ageSeconds = 0.16f;
      frame.bursts.push_back(burst);
    } else {
      frame.ropes.push_back(Rope(i, RopePoints(i, -kHalfSpan, kHalfSpan), warning));
    }
    // End points turn with tension: the loaded rope's far more than the resting ones.
    const float angle = i == 0 ? 32.0f : 8.0f;
    // The sign mirrors both position and rotation: rope 0 gets -32 degrees at the left and 32 at
    // the right. A torn rope keeps its pegs.
    for (const float side : {-1.0f, 1.0f}) {
      PegDesc peg;
      peg.position = glm::vec3(side * (kHalfSpan + 0.08f), RopeY(i), 0.0f);
      peg.rotationZDegrees = side * angle;
      peg.color = kPegColor;
      frame.pegs.push_back(peg);
    }
  }
}

Color BallColor(std::size_t index) {
  // Mostly the newest kind, with older kinds mixed in as a real play would leave them.
  const std::size_t pick = (index * 2654435761u >> 7) % 10;
  return kBallColors[pick < 6 ? 0 : pick < 8 ? 1 : pick < 9 ? 2 : 3];
}

void AddBalls(const PreviewSettings& settings, FrameDesc& frame) {
  PileSettings pile;
  pile.count = settings.ballCount;
  pile.radius = kBallRadius;
  pile.left = -kHalfSpan;
  pile.right = kHalfSpan;
  // The curve is the rope's centre line, so its radius is added to rest the balls on top of it.
  const auto surface = [](float x) { return SaggedHeight(0, x) + kRopeRadius; };
  const std::vector<glm::vec3> heap = SettlePile(pile, surface);
  for (std::size_t i = 0; i < heap.size(); ++i) {
    BallDesc ball;
    ball.position = heap[i];
    ball.radius = kBallRadius;
    ball.color = BallColor(i);
    // The heap is settled on the whole rope even when it is torn, then lowered: by 0.6 in the
    // middle and by about 1.75 next to the walls.
    if (settings.tornTopRope) ball.position.y -= 0.6f + 0.4f * std::abs(ball.position.x);
    frame.balls.push_back(ball);
  }
  // Falling balls from the spawner above the heap, each with its trail.
  for (int i = 0; i < settings.fallingBalls; ++i) {
    const float t = static_cast<float>(i);
    const glm::vec3 at(-1.6f + 0.62f * t, 3.2f + 0.45f * std::sin(t * 1.7f), 0.0f);
    frame.balls.push_back({at, kBallRadius, kBallColors[0]});
    TrailDesc trail;
    // Counts down so that the points run from the far end of the trail to the ball: k = 11 lies
    // 0.77 back, about 0.27 to the left and 1.08 above, and k = 0 is the ball's own position.
    for (int k = 11; k >= 0; --k) {
      const float back = static_cast<float>(k) * 0.07f;
      trail.points.emplace_back(at.x - back * 0.35f, at.y + back * 1.4f, 0.0f);
    }
    trail.width = 2.0f * kBallRadius * 0.9f;
    trail.color = Color(0.65f, 0.82f, 1.0f, 0.55f);
    frame.trails.push_back(trail);
  }
}

LabelDesc Label(std::string text, glm::vec3 at, float size, Color color) {
  LabelDesc label;
  label.text = std::move(text);
  label.position = at;
  label.style.size = size;
  label.style.color = color;
  label.style.outlineColor = kLabelOutline;
  label.style.outlineWidth = 0.09f;
  return label;
}

void AddLabels(const PreviewSettings& settings, FrameDesc& frame) {
  // Indexed modulo 4 below, so more than four ropes reuse these numbers.
  const std::array<int, 4> resistance = {5, 120, 150, 185};
  // The cast drops the fraction: 12.9 metres is shown as 12, and the ropes below it are marked
  // 13M, 14M and so on.
  const int depth = static_cast<int>(settings.depthMeters);
  for (int i = 0; i < settings.ropeCount; ++i) {
    const bool warning = i == settings.warningRope;
    const Color countColor = warning ? Color(1.0f, 0.42f, 0.36f, 1.0f) : Color(1.0f);
    // A torn rope loses its count but keeps its metre mark. The labels sit at z -0.3, nearer the
    // camera at z -10 than the ropes at z 0.
    if (!(i == 0 && settings.tornTopRope)) {
      frame.labels.push_back(Label(std::to_string(resistance[static_cast<std::size_t>(i) % 4]),
                                   {0.0f, SaggedHeight(i, 0.0f) - 0.42f, -0.3f}, kLabelSize,
                                   countColor));
    }
    // Each rope's metre mark sits under its left end.
    LabelDesc meter =
        Label(std::to_string(depth + 1 + i) + "M", {-kHalfSpan + 0.2f, RopeY(i) - 0.4f, -0.3f},
              0.3f, Color(0.92f, 0.95f, 1.0f, 0.9f));
    meter.style.horizontal = HorizontalAlign::Left;
    frame.labels.push_back(meter);
  }
  // The current depth follows the camera; the best-depth marker waits where it was set.
  frame.labels.push_back(Label(std::to_string(depth) + " M", {0.0f, RopeY(1) - 1.05f, -0.3f}, 0.62f,
                               Color(1.0f, 1.0f, 1.0f, 0.8f)));
  frame.labels.push_back(
      Label("High Score: 40M", {0.0f, 3.45f, -0.3f}, 0.34f, Color(1.0f, 0.86f, 0.3f, 1.0f)));
}

}  // namespace

FrameDesc BuildPreviewFrame(const PreviewSettings& settings) {
  FrameDesc frame;
  // The camera stands on the negative z side, with the ropes at 0 and the back wall at 6, so a
  // smaller z is closer to the viewer.
  frame.camera.position = glm::vec3(0.0f, kCameraY, -10.0f);
  frame.camera.verticalFovDegrees = 60.0f;
  frame.shaft = PreviewShaft(settings.depthMeters);
  AddRopes(settings, frame);
  AddBalls(settings, frame);
  AddLabels(settings, frame);
  frame.ui = BuildPreviewUi(settings.width, settings.height);
  return frame;
}

}  // namespace gfx::preview
