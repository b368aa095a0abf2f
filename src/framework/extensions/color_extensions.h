#pragma once
// Alpha setters: red, green and blue stay, alpha is replaced.
#include <concepts>

#include "engine/color.h"
#include "engine/material.h"

namespace vesk::framework::extensions {

// A UI graphic: anything with a public colour (engine::Image, engine::TextLabel).
template <class T>
concept UiGraphic = requires(T graphic) {
  { graphic.color } -> std::convertible_to<engine::Color>;
};

class ColorExtensions {
 public:
  ColorExtensions() = delete;

  template <UiGraphic Graphic>
  static void SetAlpha(Graphic& graphic, float alpha) {
    graphic.color = WithAlpha(graphic.color, alpha);
  }
  // On the material's main colour.
  static void SetAlpha(engine::Material& material, float alpha) {
    material.SetMainColor(WithAlpha(material.MainColor(), alpha));
  }

 private:
  static engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
};

}  // namespace vesk::framework::extensions
