#pragma once
// A toggle that swaps pictures: while on, the check image shows OnSprite and the target image
// is invisible; while off, the target image shows OffSprite in Color at full opacity. The
// pictures follow the state when the toggle is enabled and after each click; setting the state
// from code changes them only at the next enable or click.
#include "engine/color.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vesk::framework::extends {

class CustomToggle : public engine::Toggle {
 public:
  // Tint of the target image; only its alpha is ever written.
  engine::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
  engine::SpritePtr OnSprite;
  engine::SpritePtr OffSprite;

  void OnPointerClick() override;

 protected:
  void OnActivated() override;

 private:
  static constexpr float kHiddenAlpha = 0.0f;
  static constexpr float kShownAlpha = 1.0f;

  void ValueChangeIssues();

  engine::Ref<engine::Image> _graphic;
  engine::Ref<engine::Image> _targetGraphic;
};

}  // namespace vesk::framework::extends
