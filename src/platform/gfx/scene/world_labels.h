#pragma once
// Text labels on world-space canvases, placed at their objects and facing the camera, sized by
// the canvas's world units per canvas pixel.
#include <vector>

#include "engine/ui.h"
#include "gfx/frame_desc.h"

namespace gfx {

// Appends the label when it sits under a world-space canvas and has text.
void CollectWorldLabel(const engine::TextLabel& label, std::vector<LabelDesc>& out);

}  // namespace gfx
