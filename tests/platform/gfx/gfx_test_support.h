#pragma once
// Small helpers shared by the renderer's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/gfx_log.h"

namespace gfx::testing {

// Collects the renderer's log lines for as long as it lives (and keeps them off stderr).
class LogCollector {
 public:
  LogCollector() {
    SetLogSink([this](LogSeverity, std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogCollector() { SetLogSink({}); }
  LogCollector(const LogCollector&) = delete;
  LogCollector& operator=(const LogCollector&) = delete;

  bool Contains(const std::string& part) const {
    for (const std::string& line : lines_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace gfx::testing
