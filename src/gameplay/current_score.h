/*
 * Pairs a text label reference with the call that takes the metres to show.
 */
#pragma once
// The current-depth label: "N M".
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class CurrentScore : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;
  void SetCurrentScoreText(std::int32_t metres);
};
