/*
 * Assembles UI elements from scene objects and components. Each element starts as a child object
 * with a ScreenRect, and pictures, labels and buttons add their components on top. The returned
 * references point to what was just added, so a caller can go on adjusting it.
 */
#include "engine/ui_builder.h"

#include <utility>

#include "engine/scene_object.h"

namespace engine::ui_builder {

SpritePtr MakeSprite(std::string name, Color color, Sprite::Shape shape, float cornerShare) {
  // The sprite is const behind a shared pointer, so several images can use it while each keeps its
  // own tint.
  return std::make_shared<const Sprite>(Sprite{std::move(name), color, shape, cornerShare});
}

SpritePtr MakeIcon(std::string name, Color color, Sprite::Icon icon) {
  Sprite sprite{std::move(name), color, Sprite::Shape::Rect};
  sprite.icon = icon;
  return std::make_shared<const Sprite>(std::move(sprite));
}

SceneObject& Element(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
  SceneObject& object = scene.CreateObject(name, &parent);
  // Anchor (0.5, 1), position (0, -100) and size (200, 80) give offsets (-100, -140) and (100,
  // -60): a box centred across the parent, 60 to 140 pixels below its top.
  object.Add<ScreenRect>().Place(anchor, position, size);
  return object;
}

SceneObject& Stretched(Scene& scene, const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 offsetMin, glm::vec2 offsetMax) {
  SceneObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.Add<ScreenRect>();
  // Separate anchors let the element grow with its parent: anchors (0, 0) and (1, 1) with offsets
  // (20, 20) and (-20, -20) keep a margin of 20 on every side.
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.offsetMin = offsetMin;
  rect.offsetMax = offsetMax;
  return object;
}

Image& Picture(SceneObject& object, SpritePtr sprite, Color tint) {
  auto& image = object.Add<Image>();
  image.sprite = std::move(sprite);
  image.color = tint;
  return image;
}

Image& PictureElement(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, SpritePtr sprite) {
  return Picture(Element(scene, name, parent, anchor, position, size), std::move(sprite));
}

TextLabel& Label(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, float fontSize, std::string text) {
  auto& label = Element(scene, name, parent, anchor, position, size).Add<TextLabel>();
  label.fontSize = fontSize;
  label.text = std::move(text);
  return label;
}

ButtonParts MakeButton(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, SpritePtr face) {
  SceneObject& object = Element(scene, name, parent, anchor, position, size);
  Image& image = Picture(object, std::move(face));
  // Image and button sit on the same object, so one ScreenRect places both.
  return {object.Add<Button>(), image};
}

}  // namespace engine::ui_builder
