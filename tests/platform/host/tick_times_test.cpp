/*
 * Feeds known tick times in milliseconds to a fresh TickTimes in each test and checks the count,
 * percentiles and maximum it reports.
 */
#include "host/tick_times.h"

#include <cmath>

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(TickTimesTest, PercentilesLieWithinABucketOfTheTruthAndTheMaximumIsExact) {
  TickTimes times;
  // 1,000 ticks of 0.001 .. 1 ms, evenly spread, and one slow tick.
  for (int i = 1; i <= 1000; ++i) times.Add(i * 0.001);
  times.Add(12.5);
  EXPECT_EQ(times.Count(), 1001u);
  // Half of 1,001 ticks is rank 501, which holds 0.501 ms; 0.99 of them rounds up to rank 991, or
  // 0.991 ms.
  EXPECT_NEAR(times.PercentileMs(0.5), 0.501, 0.501 * 0.05);
  EXPECT_GE(times.PercentileMs(0.5), 0.501);
  EXPECT_NEAR(times.PercentileMs(0.99), 0.991, 0.991 * 0.05);
  EXPECT_DOUBLE_EQ(times.MaxMs(), 12.5);
  EXPECT_DOUBLE_EQ(times.PercentileMs(1.0), 12.5);
}

TEST(TickTimesTest, OddTimesLandInTheEndBucketsWithoutHarm) {
  TickTimes times;
  EXPECT_EQ(times.PercentileMs(0.5), 0.0) << "no ticks yet";
  times.Add(std::nan(""));
  times.Add(-3.0);
  times.Add(0.0);
  times.Add(1e9);  // far above the top bucket
  EXPECT_EQ(times.Count(), 4u);
  // Rank 3 of 4 still falls among the NaN, the negative and the zero.
  EXPECT_LE(times.PercentileMs(0.75), 1e-4);
  EXPECT_DOUBLE_EQ(times.MaxMs(), 1e9);
  EXPECT_DOUBLE_EQ(times.PercentileMs(1.0), 1e9);
}

}  // namespace
}  // namespace host
