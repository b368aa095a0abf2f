#pragma once
// Builds screen UI in code: rectangles placed in their parent, pictures, labels and buttons.
// Positions and sizes are canvas pixels, y up, from an anchor point of the parent rectangle.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace engine::ui_builder {

// cornerShare matters for a RoundedRect only.
SpritePtr MakeSprite(std::string name, Color color, Sprite::Shape shape, float cornerShare = Sprite{}.cornerShare);
// A picture the renderer draws in the colour (an arrow, a gear, a cross...).
SpritePtr MakeIcon(std::string name, Color color, Sprite::Icon icon);

// A rectangle of size centred at position from an anchor point of the parent.
SceneObject& Element(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size);
// A rectangle spanning the parent between two anchors, inset by the offsets.
SceneObject& Stretched(Scene& scene, const char* name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f));

Image& Picture(SceneObject& object, SpritePtr sprite, Color tint = colors::kWhite);
Image& PictureElement(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size, SpritePtr sprite);
TextLabel& Label(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, float fontSize, std::string text = {});

struct ButtonParts {
  Button& button;
  Image& face;
};
ButtonParts MakeButton(Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, SpritePtr face);

}  // namespace engine::ui_builder
