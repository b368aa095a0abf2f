/*
 * Checks how a JSON lines file behaves when its disk runs low: appends are refused, then resume
 * once there is space, and the log tells of both. The free space comes from a function given by
 * the test, so no real disk is filled.
 */
#include "sdk/json_lines_file.h"

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using test_support::TempFolder;

TEST(JsonLinesFileTest, EventsWaitWhileTheDiskHasLessThanTheSavesReserveAndAreCountedWhenRecordingGoesOn) {
  TempFolder temp;
  engine::LogCapture log;
  std::uintmax_t free = 1u << 20;
  // The function captures the variable by reference, so assigning to it later changes what the
  // file sees.
  sdk::JsonLinesFile file(temp.Path() / "analytics.jsonl", [&](const auto&) { return std::optional(free); });
  ASSERT_TRUE(file.Append({{"id", "first"}}));
  // Exactly the reserve is already too little. The three refusals share one error, and the count
  // of 3 follows on resuming.
  free = sdk::JsonLinesFile::kKeepFreeBytes;
  for (const char* id : {"a", "b", "c"}) EXPECT_FALSE(file.Append({{"id", id}}));
  free = 1u << 20;
  ASSERT_TRUE(file.Append({{"id", "last"}}));

  EXPECT_EQ(TempFolder::ReadLines(file.Path()), (std::vector<std::string>{R"({"id":"first"})", R"({"id":"last"})"}));
  EXPECT_THAT(log.Texts(engine::LogLevel::Error),
              ::testing::ElementsAre(::testing::HasSubstr("less than 64 KiB free on its disk; events are not recorded")));
  EXPECT_THAT(log.Texts(engine::LogLevel::Info),
              ::testing::ElementsAre(::testing::HasSubstr("recording again; 3 events were not recorded")));
}

}  // namespace
