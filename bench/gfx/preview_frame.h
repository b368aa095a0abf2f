#pragma once
// A representative game frame built by hand: ropes stacked in the shaft, a heap of balls on
// the top one, falling balls with trails, labels and the shop interface. The snapshot tool
// and the renderer benchmark draw the same frame.
#include "gfx/frame_desc.h"

namespace gfx::preview {

struct PreviewSettings {
  int width = 540;
  int height = 960;
  int ropeCount = 3;
  int ballCount = 500;
  int fallingBalls = 6;      // with trails, between the spawner and the heap
  int warningRope = 0;       // index of the rope in warning shading; -1 for none
  bool tornTopRope = false;  // the top rope in two falling halves with a tear burst
  float depthMeters = 12.0f;
};

FrameDesc BuildPreviewFrame(const PreviewSettings& settings);

}  // namespace gfx::preview
