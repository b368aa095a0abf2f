/*
 * Compares the trail's ring storage with a std::deque put through the same changes, and checks its
 * version counter. The first test drives both containers in step and compares them in full after
 * each push and pop. The second covers renewing the newest point's time, which must leave the
 * version alone yet survive later growth.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/trail_points.h"

namespace engine {
namespace {

// The size check is an ASSERT because expected is indexed while walking the ring. It leaves only
// this helper on failure, not the calling test.
void ExpectSame(const engine::TrailPoints& ring, const std::deque<engine::TrailPoint>& expected, int step) {
  ASSERT_EQ(ring.size(), expected.size()) << "step " << step;
  std::size_t i = 0;
  for (const engine::TrailPoint& point : ring) {
    EXPECT_EQ(point.position, expected[i].position) << "step " << step << " point " << i;
    EXPECT_EQ(point.time, expected[i].time) << "step " << step << " point " << i;
    ++i;
  }
  if (!expected.empty()) {
    EXPECT_EQ(ring.front().time, expected.front().time) << "step " << step;
    EXPECT_EQ(ring.back().time, expected.back().time) << "step " << step;
  }
}

// Wrapping round, growing past its first storage while wrapped, emptying and clearing: the
// ring holds what a plain queue holds, and each change gives a new version.
TEST(TrailPoints, HoldWhatAQueueHolds) {
  engine::TrailPoints ring;
  std::deque<engine::TrailPoint> expected;
  // The starting version is recorded too, so the very first push must already change it.
  std::vector<std::uint64_t> versions{ring.Version()};
  int step = 0;
  // The step number runs on across pushes and pops and sets both x and time, so no two points are
  // alike and a misplaced one shows up.
  const auto push = [&](int count) {
    for (int i = 0; i < count; ++i, ++step) {
      const engine::TrailPoint point{glm::vec3(static_cast<float>(step), 0.5f, 0.0f), 0.01 * step};
      ring.push_back(point);
      expected.push_back(point);
      versions.push_back(ring.Version());
      ExpectSame(ring, expected, step);
    }
  };
  const auto pop = [&](int count) {
    for (int i = 0; i < count; ++i, ++step) {
      ring.pop_front();
      expected.pop_front();
      versions.push_back(ring.Version());
      ExpectSame(ring, expected, step);
    }
  };
  push(20);
  // Five points stay behind, with the front moved 15 places on. The next 60 pushes bring the count
  // to 65, and popping 65 empties the ring.
  pop(15);
  push(60);  // wraps, then grows while wrapped
  pop(65);
  push(3);
  ring.clear();
  expected.clear();
  versions.push_back(ring.Version());
  ExpectSame(ring, expected, step);
  ring.pop_front();  // empty: nothing happens
  EXPECT_TRUE(ring.empty());
  push(40);
  // Only neighbouring versions are compared: a change must differ from the state just before it.
  for (std::size_t i = 1; i < versions.size(); ++i) EXPECT_NE(versions[i], versions[i - 1]) << i;
}

TEST(TrailPoints, ARenewedNewestPointKeepsItsNewTimeOnceOthersFollowIt) {
  engine::TrailPoints ring;
  ring.push_back({glm::vec3(1.0f), 0.0});
  ring.push_back({glm::vec3(2.0f), 0.1});
  const std::uint64_t version = ring.Version();
  ring.RenewNewest(0.5);
  EXPECT_EQ(ring.Version(), version) << "the path is unchanged";
  EXPECT_EQ(ring.back().time, 0.5);
  // With two points held, index 1 is the newest, so indexing and back() must agree on the new
  // time.
  EXPECT_EQ(ring[1].time, 0.5);
  for (int i = 0; i < 40; ++i) ring.push_back({glm::vec3(3.0f + static_cast<float>(i)), 1.0 + i});  // and grows
  EXPECT_EQ(ring[1].position, glm::vec3(2.0f));
  EXPECT_EQ(ring[1].time, 0.5);
  ring.clear();
  ring.RenewNewest(9.0);  // empty: nothing happens
  EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace engine
