#pragma once
// What one frame shows, as plain data. The renderer reads nothing else, so an adapter fills
// this from the scene and tests or tools can fill it by hand.
//
// World conventions are the scene's: y up, x to the right, and the camera looks along its
// local +z (a left-handed frame), so a camera at z = -10 with no rotation sees z = 0 ahead.
// Angles are degrees; colours are linear RGBA in [0, 1].
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace gfx {

using Color = glm::vec4;

struct CameraDesc {
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity looks along +z with y up
  float verticalFovDegrees = 60.0f;
  float nearPlane = 0.3f;
  float farPlane = 100.0f;
};

// The shaft the scene stands in: a back wall and two side walls with rock bands in world y,
// so they scroll with the camera; colours drift from the top palette to the deep one. The
// defaults are plain grey rock without lamps; the scene gives its own look.
struct ShaftDesc {
  float depthMeters = 0.0f;        // how deep the camera is; drives the colour shift
  float metersToDeepest = 100.0f;  // depth at which the deep palette is fully reached
  float halfWidth = 3.5f;          // side walls at x = -halfWidth and +halfWidth
  float backWallZ = 6.0f;          // back wall plane, behind the scene
  float bandSpacing = 1.5f;        // world units between rock bands
  Color topColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color deepColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color lampColor{0.0f, 0.0f, 0.0f, 0.0f};  // small wall lamps; alpha 0 hides them
};

// The distance fog of the shaft's far walls: this share of the palette colour.
inline constexpr float kFarWallShade = 0.35f;

// The colour the far walls fade to at the camera's depth, for what lies around the picture (the
// browser page around the canvas).
inline glm::vec3 FarWallColour(const ShaftDesc& shaft) {
  const float share =
      shaft.metersToDeepest > 0.0f ? std::clamp(shaft.depthMeters / shaft.metersToDeepest, 0.0f, 1.0f) : 0.0f;
  return glm::mix(glm::vec3(shaft.topColor), glm::vec3(shaft.deepColor), share) * kFarWallShade;
}

// A rope drawn as a round tube through its particle positions (at least two points).
struct RopeDesc {
  std::vector<glm::vec3> points;
  float radius = 0.06f;
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};     // "_BaseColor"
  Color fresnelColor{1.0f, 1.0f, 1.0f, 1.0f};  // "_FresnelColor", added at grazing angles
  float fresnelPower = 3.0f;                   // "_FresnelPower": lower widens the rim
};

struct BallDesc {
  glm::vec3 position{0.0f};
  float radius = 0.1f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A fading line behind a moving object; points run from oldest to newest. It is brightest and
// widest at the newest point, tapers and fades to nothing at the oldest, and is soft across.
struct TrailDesc {
  std::vector<glm::vec3> points;
  float width = 0.1f;  // at the newest point
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A rope's end point: a small bevelled block turned about z.
struct PegDesc {
  glm::vec3 position{0.0f};
  float rotationZDegrees = 0.0f;
  glm::vec3 size{0.34f, 0.16f, 0.16f};
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
};

// A short burst of fragments; the renderer places them from age alone, so the caller keeps
// only when the burst started.
struct BurstDesc {
  glm::vec3 origin{0.0f};
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // "_TintColor"
  float ageSeconds = 0.0f;
  float lifetimeSeconds = 0.8f;
  int particleCount = 48;
  float speed = 3.0f;  // world units per second at launch
  float particleSize = 0.13f;
  std::uint32_t seed = 1;  // same seed, same burst
  float flashSize = 0.0f;  // across, of a bright glow at the origin in the first moment; 0: none
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float size = 32.0f;  // line height: pixels on screen, world units in the world
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
  float outlineWidth = 0.0f;                   // as a fraction of size, up to about 0.1
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool shrinkToFit = false;  // screen elements: smaller where the text would not fit the rect
};

// Text on a world-space canvas. Anchored at position by the style's alignment.
struct LabelDesc {
  std::string text;  // UTF-8; '\n' starts a new line
  glm::vec3 position{0.0f};
  TextStyle style;
  bool faceCamera = true;                      // false: use rotation
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // text lies in the local x-y plane
};

// Where an image gets its pixels.
enum class SpriteShape : std::uint8_t {
  RoundedRect,  // flat colour with cornerRadius
  Circle,       // flat disc inscribed in the rect
  Ball,         // a shaded sphere in the image colour, like a ball in the world
  Texture,      // a texture made with Renderer::CreateTexture, tinted by the colour
  Icon,         // a picture drawn from distance fields (UiElementDesc::icon) in the colour
};

// Pictures the renderer draws itself, crisp at any size, centred in the square inscribed in
// the element's rect.
enum class IconShape : std::uint8_t {
  ArrowRight,
  ArrowUp,
  Gear,
  Coin,    // a flat coin with a rim and a "$" stamped on it
  Growth,  // three rising bars under a climbing arrow
  Cross,
};

enum class FillMode : std::uint8_t {
  None,
  Horizontal,  // grows from the left edge
  Vertical,    // grows from the bottom edge
  Radial,      // sweeps clockwise from twelve o'clock
};

using TextureId = std::uint32_t;  // 0: none

// One screen element: an image, optional text on top, or both. Rects are in pixels with
// the origin at the top-left of the window; elements draw in list order, last on top.
struct UiElementDesc {
  glm::vec2 position{0.0f};  // top-left corner
  glm::vec2 size{0.0f};
  bool visible = true;
  Color imageColor{1.0f, 1.0f, 1.0f, 1.0f};  // alpha 0: text only
  SpriteShape sprite = SpriteShape::RoundedRect;
  IconShape icon = IconShape::ArrowRight;  // with SpriteShape::Icon
  TextureId texture = 0;
  float cornerRadius = 0.0f;  // pixels
  float shadow = 0.0f;        // soft drop shadow spread in pixels; 0: none
  FillMode fill = FillMode::None;
  float fillShare = 1.0f;  // [0, 1]
  std::string text;  // with textStyle.shrinkToFit, set smaller where it would not fit the rect
  TextStyle textStyle;
  glm::vec2 textPadding{0.0f};  // keeps aligned text off the rect's edges
};

struct FrameDesc {
  CameraDesc camera;
  ShaftDesc shaft;
  std::vector<RopeDesc> ropes;
  std::vector<BallDesc> balls;
  std::vector<TrailDesc> trails;
  std::vector<PegDesc> pegs;
  std::vector<BurstDesc> bursts;
  std::vector<LabelDesc> labels;
  std::vector<UiElementDesc> ui;
};

}  // namespace gfx
