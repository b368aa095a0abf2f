/*
 * Copies the toggle's image references on activation, then sets sprites and tint from IsOn there
 * and after each click.
 */
#include "framework/extends/custom_toggle.h"

namespace vesk::framework::extends {

void CustomToggle::OnActivated() {
  _graphic = graphic;
  _targetGraphic = targetGraphic;
  engine::Toggle::OnActivated();
  ValueChangeIssues();
}

void CustomToggle::OnPointerClick() {
  // The base handler goes first, so IsOn is read after it has dealt with the click.
  engine::Toggle::OnPointerClick();
  ValueChangeIssues();
}

void CustomToggle::ValueChangeIssues() {
  float alpha = kShownAlpha;
  if (IsOn()) {
    _graphic->sprite = OnSprite;
    _targetGraphic->sprite = nullptr;
    alpha = kHiddenAlpha;
  } else {
    _targetGraphic->sprite = OffSprite;
  }
  Color.a = alpha;
  _targetGraphic->color = Color;
}

}  // namespace vesk::framework::extends
