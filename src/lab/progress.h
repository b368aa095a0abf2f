#pragma once
// The sweep's progress on a terminal: a bar, the runs done and failed, and the time left,
// redrawn in place at most ten times a second. Off a terminal it says nothing until the end.
#include <chrono>
#include <cstddef>
#include <string>

namespace lab {

class Progress {
 public:
  explicit Progress(std::size_t total);
  void Done(bool failed);
  void Draw(bool force = false);
  // A line above the bar (a failed run).
  void Say(const std::string& line);
  void Finish();
  double ElapsedSeconds() const;

 private:
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  bool terminal_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point drawn_;
};

std::string Duration(double seconds);

}  // namespace lab
