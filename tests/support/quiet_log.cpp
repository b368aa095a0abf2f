// Test binaries that link the engine keep its log off standard error; tests read it through a
// LogCapture instead, and a failing test still prints what it expected.
#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
};

[[maybe_unused]] ::testing::Environment* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
