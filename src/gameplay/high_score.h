#pragma once
// The best-depth marker's label: "High Score: NM".
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class HighScore : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;
  void SetHighScoreText(std::int32_t metres);
};
