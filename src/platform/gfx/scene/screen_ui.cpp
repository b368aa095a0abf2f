#include "gfx/scene/screen_ui.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene_object.h"
#include "gfx/scene/text_styles.h"

namespace gfx {
namespace {

// Buttons stand off the screen with a soft shadow this share of their shorter side.
constexpr float kButtonShadowShare = 0.05f;
// Light screen text gets a faint dark edge so it reads on bright buttons; dark text, which sits
// on light paper, is left clean.
constexpr Color kScreenOutline{0.0f, 0.0f, 0.0f, 0.35f};
constexpr float kScreenOutlineWidth = 0.07f;
constexpr float kDarkText = 0.4f;  // luminance below which text counts as dark

bool IsDark(Color color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b < kDarkText; }

IconShape IconOf(engine::Sprite::Icon icon) {
  switch (icon) {
    case engine::Sprite::Icon::ArrowUp: return IconShape::ArrowUp;
    case engine::Sprite::Icon::Gear: return IconShape::Gear;
    case engine::Sprite::Icon::Coin: return IconShape::Coin;
    case engine::Sprite::Icon::Growth: return IconShape::Growth;
    case engine::Sprite::Icon::Cross: return IconShape::Cross;
    case engine::Sprite::Icon::ArrowRight:
    case engine::Sprite::Icon::None: break;
  }
  return IconShape::ArrowRight;
}

// Round pictures (balls, switch lamps) get the shading of the game's balls, so they look like
// the balls on the ropes; a round image with a fill is a progress ring and stays flat. Icons are
// the renderer's own drawings.
SpriteShape ShapeOf(const engine::Sprite* sprite, engine::Image::Fill fill) {
  if (!sprite) return SpriteShape::RoundedRect;
  if (sprite->icon != engine::Sprite::Icon::None) return SpriteShape::Icon;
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

// The components of one element that the walk reads, found in one pass over the object's
// components (the first live one of each kind, as Find finds it).
struct ElementParts {
  const engine::ScreenRect* rect = nullptr;
  const engine::Canvas* canvas = nullptr;
  const engine::Image* image = nullptr;
  const engine::TextLabel* label = nullptr;
  const engine::Button* button = nullptr;
  const engine::Animator* animator = nullptr;

  explicit ElementParts(const engine::SceneObject& object) {
    for (const auto& owned : object.Components()) {
      const engine::Component* component = owned.get();
      if (!component->Alive()) continue;
      Take(rect, component) || Take(canvas, component) || Take(image, component) || Take(label, component) ||
          Take(button, component) || Take(animator, component);
    }
  }

 private:
  template <class T>
  static bool Take(const T*& slot, const engine::Component* component) {
    const auto* typed = dynamic_cast<const T*>(component);
    if (!typed) return false;
    if (!slot) slot = typed;
    return true;
  }
};

class CanvasWalk {
 public:
  CanvasWalk(const engine::Canvas& canvas, glm::vec2 screenSize, const UiPoseTable& poses,
             std::vector<UiElementDesc>& out)
      : map_{screenSize, engine::CanvasSizeFor(canvas, screenSize)}, poses_(poses), out_(out) {
    CollectHiddenToggleGraphics(canvas.object());
  }

  // Rects are laid out from the canvas down, as engine::CanvasRectOf lays out one: an element's
  // rect sits in its parent's, unless the parent is a canvas or has no rect of its own, in which
  // case it sits in the whole canvas; an element without a rect takes the one it sits in.
  void Visit(const engine::SceneObject& object, const UiPlacement& inherited) {
    Visit(object, inherited, engine::Rect{{0.0f, 0.0f}, map_.canvasSize});
  }

 private:
  void Visit(const engine::SceneObject& object, const UiPlacement& inherited, const engine::Rect& within) {
    if (!object.IsOnInTree()) return;
    const ElementParts parts(object);
    const engine::Rect rect = parts.rect ? parts.rect->Within(within) : within;
    const UiPlacement placement = inherited.After(OwnPose(parts, rect));
    AddElement(parts, rect, placement);
    const engine::Rect forChildren =
        parts.canvas || !parts.rect ? engine::Rect{{0.0f, 0.0f}, map_.canvasSize} : rect;
    for (const engine::Transform* child : object.transform().Children()) Visit(child->object(), placement, forChildren);
  }

  // Toggles show their graphic only while on.
  void CollectHiddenToggleGraphics(const engine::SceneObject& object) {
    for (const auto& component : object.Components())
      if (const auto* toggle = dynamic_cast<const engine::Toggle*>(component.get()))
        if (toggle->Alive() && !toggle->IsOn() && toggle->graphic) hidden_.insert(toggle->graphic.Get());
    for (const engine::Transform* child : object.transform().Children()) CollectHiddenToggleGraphics(child->object());
  }

  UiPlacement OwnPose(const ElementParts& parts, const engine::Rect& rect) const {
    const engine::Animator* animator = parts.animator;
    if (!animator || !animator->Enabled()) return {};
    const auto pose = poses_.find(animator->state);
    if (pose == poses_.end()) return {};
    const glm::vec2 centre = map_.TopLeft(rect) + 0.5f * map_.Size(rect);
    return PoseAt(pose->second, animator->stateTime, centre);
  }

  void AddElement(const ElementParts& parts, const engine::Rect& rect, const UiPlacement& placement) {
    const engine::Image* image = parts.image;
    const engine::TextLabel* label = parts.label;
    const bool drawsImage = image && image->Enabled() && !hidden_.contains(image);
    const bool drawsText = label && label->Enabled() && !label->text.empty();
    if (!drawsImage && !drawsText) return;
    UiElementDesc& element = out_.emplace_back();
    element.position = placement.Apply(map_.TopLeft(rect));
    element.size = map_.Size(rect) * placement.scale;
    element.imageColor = Color(0.0f);
    if (drawsImage) DescribeImage(*image, parts.button, placement, element);
    if (drawsText) DescribeText(*label, placement, element);
  }

  void DescribeImage(const engine::Image& image, const engine::Button* button, const UiPlacement& placement,
                     UiElementDesc& element) const {
    const engine::Sprite* sprite = image.sprite.get();
    element.imageColor = image.color * (sprite ? sprite->color : Color(1.0f));
    element.imageColor.a *= placement.alpha;
    element.sprite = ShapeOf(sprite, image.fill);
    if (element.sprite == SpriteShape::Icon) element.icon = IconOf(sprite->icon);
    const float shortSide = std::min(element.size.x, element.size.y);
    const bool rounded = sprite && sprite->shape == engine::Sprite::Shape::RoundedRect;
    element.cornerRadius = rounded ? sprite->cornerShare * shortSide : 0.0f;
    element.shadow = button && button->Enabled() ? kButtonShadowShare * shortSide : 0.0f;
    element.fill = FillOf(image.fill);
    element.fillShare = std::clamp(image.fillShare, 0.0f, 1.0f);
  }

  void DescribeText(const engine::TextLabel& label, const UiPlacement& placement, UiElementDesc& element) const {
    element.text = label.text;
    element.textStyle = StyleOf(label, label.fontSize * map_.Scale() * placement.scale,
                                IsDark(label.color) ? Color(0.0f) : kScreenOutline, kScreenOutlineWidth);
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

