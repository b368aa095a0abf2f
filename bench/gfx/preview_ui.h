#pragma once
// The shop interface of the preview frame, laid out for a portrait screen of any size.
#include <vector>

#include "gfx/frame_desc.h"

namespace gfx::preview {

std::vector<UiElementDesc> BuildPreviewUi(int width, int height);

}  // namespace gfx::preview
