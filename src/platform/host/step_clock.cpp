#include "host/step_clock.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Frames of a display's rate add up to whole steps a hair short (144 x 1/144 s is not exactly
// 1 s); a step counts as held within this margin, far below any frame's length.
constexpr double kStepTolerance = 1e-9;

}  // namespace

StepClock::StepClock(double step, int maxStepsPerFrame)
    : step_(step > 0.0 ? step : 1.0 / 60.0), maxSteps_(std::max(1, maxStepsPerFrame)) {}

int StepClock::Advance(double seconds) {
  if (seconds > 0.0 && std::isfinite(seconds)) held_ += seconds;
  const double whole = std::floor((held_ + kStepTolerance) / step_);
  const int steps = static_cast<int>(std::min(whole, static_cast<double>(maxSteps_)));
  if (whole > steps) dropped_ += (whole - steps) * step_;
  held_ = std::max(0.0, held_ - whole * step_);
  return steps;
}

double StepClock::Alpha() const { return std::clamp(held_ / step_, 0.0, std::nextafter(1.0, 0.0)); }

}  // namespace host
