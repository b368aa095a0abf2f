#pragma once
// What the last Render call cost.
namespace gfx {

struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
  // Wall time of the Render call on its thread: building geometry and GL submission, without
  // waiting for the GPU to finish.
  double cpuMilliseconds = 0.0;
};

}  // namespace gfx
