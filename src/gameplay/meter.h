#pragma once
// A metre label: the value with its sign, then "M".
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class Meter : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;
  void SetMeterText(std::int32_t metres);
};
