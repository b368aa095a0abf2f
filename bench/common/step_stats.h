#pragma once

#include <chrono>
#include <vector>

// Wall-clock times of individual steps, summarised as the benchmark prints them.
class StepStats {
 public:
  template <class StepFunction>
  void Time(StepFunction&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    nanoseconds_.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }

  double MeanNs() const;
  // The figure to quote: one load spike on a shared machine moves the mean, not the median.
  double MedianNs() const { return PercentileNs(0.5); }
  double PercentileNs(double fraction) const;  // 0.99 for p99
  double MaxNs() const;
  std::size_t Count() const { return nanoseconds_.size(); }

  // Step by step, the faster of two timings of the same steps (two runs of a deterministic
  // scene): a step the OS interrupted in one run counts at its time in the other.
  static StepStats FasterOfEach(const StepStats& first, const StepStats& second);

 private:
  std::vector<double> nanoseconds_;
};
