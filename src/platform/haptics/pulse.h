#pragma once
// How each preset feels on a device that can only buzz: a light tap for a ball, a thump for a torn
// rope. Rumble motors take the strength too; a phone's vibration call only the length.
#include "haptics/haptics.h"

namespace haptics {

struct Pulse {
  float strength = 0.0f;  // 0..1
  unsigned milliseconds = 0;
};

inline Pulse PulseOf(Preset preset) {
  switch (preset) {
    case Preset::HeavyImpact: return {0.9f, 120};
    case Preset::SoftImpact: break;
  }
  return {0.35f, 35};
}

}  // namespace haptics
