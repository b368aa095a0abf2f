#pragma once
// What every drawing pass reads for one frame.
#include <glm/glm.hpp>

#include "gfx/camera_math.h"
#include "gfx/frame_desc.h"
#include "gfx/frame_stats.h"

namespace gfx {

struct PassInput {
  const FrameDesc& frame;
  const CameraMatrices& camera;
  glm::vec2 viewport;  // pixels
  FrameStats& stats;
};

}  // namespace gfx
