#pragma once
// How text labels of the scene look in the frame: alignment, and the soft dark edge that keeps
// white text readable over bright balls and buttons.
#include "engine/ui.h"
#include "gfx/frame_desc.h"

namespace gfx {

inline HorizontalAlign AlignOf(engine::TextLabel::Align align) {
  switch (align) {
    case engine::TextLabel::Align::Left: return HorizontalAlign::Left;
    case engine::TextLabel::Align::Right: return HorizontalAlign::Right;
    case engine::TextLabel::Align::Center: break;
  }
  return HorizontalAlign::Center;
}

// size: the label's line height in the frame's units (pixels on screen, world units in the world).
inline TextStyle StyleOf(const engine::TextLabel& label, float size, Color outline, float outlineWidth) {
  TextStyle style;
  style.size = size;
  style.color = label.color;
  style.outlineColor = outline;
  style.outlineWidth = outlineWidth;
  style.horizontal = AlignOf(label.align);
  style.vertical = VerticalAlign::Middle;
  style.shrinkToFit = label.shrinkToFit;
  return style;
}

}  // namespace gfx
