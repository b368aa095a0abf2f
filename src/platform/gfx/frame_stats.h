#pragma once
// What the last Render call cost.
#include <chrono>

namespace gfx {

struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
  // Wall time of the Render call on its thread: building geometry and GL submission, without
  // waiting for the GPU to finish.
  double cpuMilliseconds = 0.0;
  // The part of it spent in our own code building geometry, instances and text quads: what is
  // left when the GL driver's share (all of a software rasteriser's vertex work) is taken out.
  double buildMilliseconds = 0.0;
};

// Adds the wall time of its own lifetime to a FrameStats figure.
class BuildTimer {
 public:
  explicit BuildTimer(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~BuildTimer() { total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count(); }
  BuildTimer(const BuildTimer&) = delete;
  BuildTimer& operator=(const BuildTimer&) = delete;

 private:
  double& total_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace gfx
