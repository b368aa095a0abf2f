#pragma once
// The host's half of the one clock: real time in, whole steps of the game out. Every frame adds
// the real seconds since the last one; the frame runs as many fixed steps as they hold, and what
// is left, a fraction of a step, says how far past the state before the last step the picture is
// drawn. A frame that holds more than maxStepsPerFrame steps runs that many and drops the rest
// (whole steps, keeping the fraction): the game falls behind the wall clock instead of asking
// for ever more steps, each slower frame asking for more again.
#include <cstdint>

namespace host {

class StepClock {
 public:
  StepClock(double step, int maxStepsPerFrame);

  // Adds a frame's real seconds (below 0 or not a number: none) and answers the steps to run.
  int Advance(double seconds);

  double Step() const { return step_; }
  int MaxStepsPerFrame() const { return maxSteps_; }
  // How far the present lies from the state before the last step towards the last one's, in
  // steps: 0 up to (not including) 1.
  double Alpha() const;
  // The real seconds dropped so far by frames that held more than maxStepsPerFrame steps.
  double DroppedSeconds() const { return dropped_; }

 private:
  double step_;
  int maxSteps_;
  double held_ = 0.0;  // real seconds not yet stepped: less than one step between frames
  double dropped_ = 0.0;
};

}  // namespace host
