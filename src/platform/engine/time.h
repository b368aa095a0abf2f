#pragma once
// Frame time. Scaled time (game time) advances by the frame's delta times the time scale and
// stands still at scale 0; real time advances always. Totals are kept in double so long runs
// and "0.5 s later" checks do not drift.
#include <algorithm>
#include <cstdint>

namespace engine {

// Sums of frame deltas land a hair short of round figures (30 x 1/60 s is not exactly 0.5 s);
// waits and delays count as over within this margin, far below any frame's length.
inline constexpr double kTimeEpsilon = 1e-6;

class Time {
 public:
  float FrameDelta() const { return static_cast<float>(delta_); }
  double FrameDeltaSeconds() const { return delta_; }
  float RealFrameDelta() const { return static_cast<float>(unscaledDelta_); }
  double GameSeconds() const { return time_; }
  float GameSecondsF() const { return static_cast<float>(time_); }
  double RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  float FixedStep() const { return fixedDelta_; }
  float MaxFrameDelta() const { return maxDelta_; }
  std::uint64_t FrameCount() const { return frameCount_; }

  // Negative or NaN scales are not meaningful; they read as 0.
  void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
  void SetFixedStep(float step) { fixedDelta_ = step > 0.0f ? step : fixedDelta_; }
  void SetMaxFrameDelta(float max) { maxDelta_ = max > 0.0f ? max : maxDelta_; }

  // Called by the engine at the start of a frame.
  void BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDelta_ = std::min(realDelta, static_cast<double>(maxDelta_));
    delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
    time_ += delta_;
    realTime_ += realDelta;
    ++frameCount_;
  }

 private:
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double time_ = 0.0;
  double realTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDelta_ = 1.0f / 60.0f;
  float maxDelta_ = 1.0f / 3.0f;
  std::uint64_t frameCount_ = 0;
};

}  // namespace engine
