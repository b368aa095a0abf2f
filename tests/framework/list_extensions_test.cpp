// Shuffling, sampling and the dictionary re-pairing.
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/random.h"
#include "framework/extensions/list_extensions.h"

namespace vesk::testing {
namespace {

using framework::extensions::ListExtensions;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Enough draws to meet every outcome a shuffle of three can give.
constexpr int kDraws = 200;

// The unseeded shuffle leaves no element in its place, and for two elements the swap is the only
// such order.
TEST(ListShuffleTest, UnseededShuffleOfTwoAlwaysSwaps) {
  engine::Random random(11);
  for (int draw = 0; draw < kDraws; ++draw) {
    std::vector<std::string> list{"a", "b"};
    ListExtensions::Shuffle(list, random);
    ASSERT_THAT(list, ElementsAre("b", "a"));
  }
}

// Of the six orders of three letters only bca and cab leave none in place; abc, acb, bac and cba
// each keep at least one.
TEST(ListShuffleTest, UnseededShuffleOfThreeGivesOnlyTheTwoCycles) {
  engine::Random random(12);
  std::set<std::string> seen;
  for (int draw = 0; draw < kDraws; ++draw) {
    std::string list = "abc";
    ListExtensions::Shuffle(list, random);
    seen.insert(list);
  }
  // The exact set is compared, so a forbidden order fails the test, and so does one of the two
  // never turning up in the draws.
  EXPECT_EQ(seen, (std::set<std::string>{"bca", "cab"}));
}

TEST(ListShuffleTest, UnseededShuffleMovesEveryElement) {
  engine::Random random(13);
  for (int draw = 0; draw < kDraws; ++draw) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
    ListExtensions::Shuffle(list, random);
    // ASSERT stops at the first element found in its old place instead of repeating the failure
    // over the remaining draws.
    for (int i = 0; i < 7; ++i) ASSERT_NE(list[static_cast<std::size_t>(i)], i);
  }
}

// With fewer than two elements there is nowhere to move to, so both forms must return without
// changing the list.
TEST(ListShuffleTest, ShortListsAreLeftAlone) {
  engine::Random random(14);
  std::vector<int> empty;
  std::vector<int> one{9};
  ListExtensions::Shuffle(empty, random);
  ListExtensions::Shuffle(one, random);
  ListExtensions::Shuffle(empty, 5);
  ListExtensions::Shuffle(one, 5);
  EXPECT_TRUE(empty.empty());
  EXPECT_THAT(one, ElementsAre(9));
}

TEST(ListShuffleTest, SeededShuffleRepeatsForTheSameSeedAndKeepsTheElements) {
  const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> first = source;
  // A deque beside the vector shows that the order depends on the seed and the length, not on the
  // container.
  std::deque<int> second(source.begin(), source.end());
  ListExtensions::Shuffle(first, 42);
  ListExtensions::Shuffle(second, 42);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
  EXPECT_THAT(first, UnorderedElementsAreArray(source));
  // This holds for seed 42 with eight elements; another seed could in principle give back the
  // source order.
  EXPECT_NE(first, source);
}

// Unlike the unseeded form, a seeded shuffle may return the list unchanged, so both orders of two
// must appear over the seeds.
TEST(ListShuffleTest, SeededShuffleCanLeaveElementsInPlace) {
  std::set<std::string> seen;
  for (int seed = 0; seed < kDraws; ++seed) {
    std::string list = "ab";
    ListExtensions::Shuffle(list, seed);
    seen.insert(list);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ab", "ba"}));
}

TEST(ListSampleTest, SameSeedGivesTheSameItem) {
  const std::vector<std::string> list{"a", "b", "c", "d"};
  std::set<std::string> seen;
  for (int seed = 0; seed < kDraws; ++seed) {
    const std::string item = ListExtensions::GetRandomItem(list, seed);
    EXPECT_EQ(ListExtensions::GetRandomItem(list, seed), item);
    seen.insert(item);
  }
  // Every item must be reachable: the 200 seeds together have to pick all four.
  EXPECT_EQ(seen.size(), list.size());
}

TEST(ListSampleTest, EmptyListIsRefused) {
  // There is no item to return, so the call throws instead of reading past the end.
  EXPECT_THROW(ListExtensions::GetRandomItem(std::vector<int>{}, 1), std::out_of_range);
}

// The keys stay in order while the values are paired from the far end: a takes c's 3, b keeps 2
// and c takes a's 1.
TEST(DictReverseTest, KeysKeepTheirOrderAndTakeTheMirroredValues) {
  const std::map<std::string, int> source{{"a", 1}, {"b", 2}, {"c", 3}};
  const auto reversed = ListExtensions::DictReverse(source);
  EXPECT_EQ(reversed, (std::map<std::string, int>{{"a", 3}, {"b", 2}, {"c", 1}}));
  EXPECT_EQ(source.at("a"), 1);
}

TEST(DictReverseTest, HashedDictionaryFollowsItsEnumerationOrder) {
  std::unordered_map<int, std::string> source;
  for (int key = 0; key < 6; ++key) source[key] = std::to_string(key * 10);
  std::vector<int> keys;
  std::vector<std::string> values;
  // A hashed map has no fixed order, so the test records the one this map gives. The map isn't
  // changed afterwards, so DictReverse walks it the same way.
  for (const auto& [key, value] : source) {
    keys.push_back(key);
    values.push_back(value);
  }
  const auto reversed = ListExtensions::DictReverse(source);
  ASSERT_EQ(reversed.size(), source.size());
  // With six entries the key at place 0 takes the value from place 5, the key at 1 the value from
  // 4, and so on.
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reversed.at(keys[i]), values[values.size() - 1 - i]);
}

TEST(DictReverseTest, EmptyAndSingleEntryDictionariesCopy) {
  EXPECT_TRUE(ListExtensions::DictReverse(std::unordered_map<int, int>{}).empty());
  const std::unordered_map<std::string, int> one{{"k", 5}};
  // A single entry is its own mirror, so the result equals the source.
  EXPECT_EQ(ListExtensions::DictReverse(one), one);
}

}  // namespace
}  // namespace vesk::testing
