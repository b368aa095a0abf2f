#include "gfx/scene/screen_ui.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene_object.h"
#include "gfx/scene/text_styles.h"

namespace gfx {
namespace {

// Buttons stand off the screen with a soft shadow this share of their shorter side.
constexpr float kButtonShadowShare = 0.05f;
// Screen text gets a faint dark edge so white labels read on bright buttons.
constexpr Color kScreenOutline{0.0f, 0.0f, 0.0f, 0.35f};
constexpr float kScreenOutlineWidth = 0.07f;

// Round pictures (balls, coins, switch lamps) get the shading of the game's balls, so they look
// like the balls on the ropes; a round image with a fill is a progress ring and stays flat.
SpriteShape ShapeOf(const engine::Sprite* sprite, engine::Image::Fill fill) {
  if (!sprite) return SpriteShape::RoundedRect;
  switch (sprite->shape) {
    case engine::Sprite::Shape::Circle:
      return fill == engine::Image::Fill::None ? SpriteShape::Ball : SpriteShape::Circle;
    case engine::Sprite::Shape::Disc: return SpriteShape::Circle;
    case engine::Sprite::Shape::Rect:
    case engine::Sprite::Shape::RoundedRect: break;
  }
  return SpriteShape::RoundedRect;
}

FillMode FillOf(engine::Image::Fill fill) {
  switch (fill) {
    case engine::Image::Fill::Horizontal: return FillMode::Horizontal;
    case engine::Image::Fill::Vertical: return FillMode::Vertical;
    case engine::Image::Fill::Radial: return FillMode::Radial;
    case engine::Image::Fill::None: break;
  }
  return FillMode::None;
}

class CanvasWalk {
 public:
  CanvasWalk(const engine::Canvas& canvas, glm::vec2 screenSize, const UiPoseTable& poses,
             std::vector<UiElementDesc>& out)
      : map_{screenSize, engine::CanvasSizeFor(canvas, screenSize)}, poses_(poses), out_(out) {
    CollectHiddenToggleGraphics(canvas.object());
  }

  void Visit(const engine::SceneObject& object, const UiPlacement& inherited) {
    if (!object.IsOnInTree()) return;
    const engine::Rect rect = engine::CanvasRectOf(object, map_.canvasSize);
    const UiPlacement placement = inherited.After(OwnPose(object, rect));
    AddElement(object, rect, placement);
    for (const engine::Transform* child : object.transform().Children()) Visit(child->object(), placement);
  }

 private:
  // Toggles show their graphic only while on.
  void CollectHiddenToggleGraphics(engine::SceneObject& root) {
    std::vector<engine::Toggle*> toggles;
    CollectToggles(root, toggles);
    for (const engine::Toggle* toggle : toggles)
      if (!toggle->IsOn() && toggle->graphic) hidden_.insert(toggle->graphic.Get());
  }
  static void CollectToggles(engine::SceneObject& object, std::vector<engine::Toggle*>& out) {
    for (engine::Toggle* toggle : object.FindAll<engine::Toggle>()) out.push_back(toggle);
    for (engine::Transform* child : object.transform().Children()) CollectToggles(child->object(), out);
  }

  UiPlacement OwnPose(const engine::SceneObject& object, const engine::Rect& rect) const {
    const engine::Animator* animator = object.Find<engine::Animator>();
    if (!animator || !animator->Enabled()) return {};
    const auto pose = poses_.find(animator->state);
    if (pose == poses_.end()) return {};
    const glm::vec2 centre = map_.TopLeft(rect) + 0.5f * map_.Size(rect);
    return PoseAt(pose->second, animator->stateTime, centre);
  }

  void AddElement(const engine::SceneObject& object, const engine::Rect& rect, const UiPlacement& placement) {
    const engine::Image* image = object.Find<engine::Image>();
    const engine::TextLabel* label = object.Find<engine::TextLabel>();
    const bool drawsImage = image && image->Enabled() && !hidden_.contains(image);
    const bool drawsText = label && label->Enabled() && !label->text.empty();
    if (!drawsImage && !drawsText) return;
    UiElementDesc& element = out_.emplace_back();
    element.position = placement.Apply(map_.TopLeft(rect));
    element.size = map_.Size(rect) * placement.scale;
    element.imageColor = Color(0.0f);
    if (drawsImage) DescribeImage(*image, object, placement, element);
    if (drawsText) DescribeText(*label, placement, element);
  }

  void DescribeImage(const engine::Image& image, const engine::SceneObject& object, const UiPlacement& placement,
                     UiElementDesc& element) const {
    const engine::Sprite* sprite = image.sprite.get();
    element.imageColor = image.color * (sprite ? sprite->color : Color(1.0f));
    element.imageColor.a *= placement.alpha;
    element.sprite = ShapeOf(sprite, image.fill);
    const float shortSide = std::min(element.size.x, element.size.y);
    const bool rounded = sprite && sprite->shape == engine::Sprite::Shape::RoundedRect;
    element.cornerRadius = rounded ? sprite->cornerShare * shortSide : 0.0f;
    const engine::Button* button = object.Find<engine::Button>();
    element.shadow = button && button->Enabled() ? kButtonShadowShare * shortSide : 0.0f;
    element.fill = FillOf(image.fill);
    element.fillShare = std::clamp(image.fillShare, 0.0f, 1.0f);
  }

  void DescribeText(const engine::TextLabel& label, const UiPlacement& placement, UiElementDesc& element) const {
    element.text = label.text;
    element.textStyle = StyleOf(label, label.fontSize * map_.Scale() * placement.scale, kScreenOutline, kScreenOutlineWidth);
    element.textStyle.color.a *= placement.alpha;
    element.textStyle.outlineColor.a *= placement.alpha;
  }

  CanvasToScreen map_;
  const UiPoseTable& poses_;
  std::vector<UiElementDesc>& out_;
  std::unordered_set<const engine::Image*> hidden_;
};

}  // namespace

std::optional<engine::Rect> ScreenRectOf(const engine::SceneObject& element, glm::vec2 screenSize) {
  const engine::Canvas* canvas = engine::CanvasOf(element);
  if (!canvas || canvas->mode != engine::Canvas::Mode::ScreenSpace) return std::nullopt;
  const glm::vec2 canvasSize = engine::CanvasSizeFor(*canvas, screenSize);
  if (!(canvasSize.x > 0.0f) || !(canvasSize.y > 0.0f)) return std::nullopt;
  const engine::Rect rect = engine::CanvasRectOf(element, canvasSize);
  const glm::vec2 scale = screenSize / canvasSize;
  return engine::Rect{rect.min * scale, rect.max * scale};
}

void AppendScreenUi(std::span<const engine::Canvas* const> canvases, glm::vec2 screenSize, const UiPoseTable& poses,
                    std::vector<UiElementDesc>& out) {
  if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return;
  for (const engine::Canvas* canvas : engine::ScreenCanvasesInDrawOrder(canvases)) {
    CanvasWalk walk(*canvas, screenSize, poses, out);
    walk.Visit(canvas->object(), {});
  }
}

}  // namespace gfx

