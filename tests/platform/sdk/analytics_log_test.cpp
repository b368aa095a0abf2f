/*
 * Sends events to an analytics log in a temporary folder, then reads the file back to check what
 * reached the disk. Each event must become one JSON line with the same five keys in the same
 * order, whichever call sent it. Events sent before initialisation are held and written first once
 * a folder is given, and the first folder given stays in use. Failures are checked through
 * captured log messages, since sending to an unwritable folder must not throw. The last test pins
 * the text form of the timestamp by itself.
 */
#include "sdk/analytics/analytics_log.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "sdk/utc_time.h"
#include "support/build_limits.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::ordered_json;
using sdk::analytics::AnalyticsLog;
using sdk::analytics::ProgressionStatus;
using ::testing::ElementsAre;

class AnalyticsLogTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.Path() / AnalyticsLog::kFileName; }

  // Parsing throws on a malformed line, so a test that only counts lines also proves that each one
  // is whole JSON.
  std::vector<ordered_json> Lines() const {
    std::vector<ordered_json> lines;
    for (const std::string& text : test_support::TempFolder::ReadLines(File())) lines.push_back(ordered_json::parse(text));
    return lines;
  }

  test_support::TempFolder dir;
  AnalyticsLog analytics;
};

// 'd' in the pattern stands for any digit; every other character stands for itself.
bool FitsPattern(const std::string& text, const std::string& pattern) {
  // Equal lengths are settled first, so the loop can index both strings with one counter.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

struct EventCase {
  const char* name;
  // The log is a parameter because the cases are built before any fixture, and so any log, exists.
  std::function<void(AnalyticsLog&)> send;
  ordered_json expected;  // every key but time
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class AnalyticsEventLineTest : public AnalyticsLogTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEventLineTest, OneJsonLineWithTimeKindStatusIdAndValue) {
  analytics.Initialize(dir.Path());
  GetParam().send(analytics);

  const std::vector<std::string> texts = test_support::TempFolder::ReadLines(File());
  // An assertion, not an expectation: front() below needs the line to be there.
  ASSERT_EQ(texts.size(), 1u);
  ordered_json line = ordered_json::parse(texts.front());
  std::vector<std::string> keys;
  // ordered_json keeps the keys as they stand in the file, so this checks the written order and
  // not a sorted one.
  for (const auto& item : line.items()) keys.push_back(item.key());
  EXPECT_THAT(keys, ElementsAre("time", "kind", "status", "id", "value"));
  EXPECT_TRUE(FitsPattern(line["time"].get<std::string>(), "dddd-dd-ddTdd:dd:dd.dddZ")) << line["time"];
  // The time differs on each run, so only its shape is checked; with it gone the rest can be
  // compared exactly.
  line.erase("time");
  EXPECT_EQ(line, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsEventLineTest,
    ::testing::Values(
        EventCase{"ProgressionStart", [](AnalyticsLog& a) { a.NewProgressionEvent(ProgressionStatus::Start, "LevelID 00001"); },
                  {{"kind", "progression"}, {"status", "start"}, {"id", "LevelID 00001"}, {"value", nullptr}}},
        EventCase{"ProgressionComplete", [](AnalyticsLog& a) { a.NewProgressionEvent(ProgressionStatus::Complete, "LevelID 00002"); },
                  {{"kind", "progression"}, {"status", "complete"}, {"id", "LevelID 00002"}, {"value", nullptr}}},
        EventCase{"ProgressionFail", [](AnalyticsLog& a) { a.NewProgressionEvent(ProgressionStatus::Fail, "LevelID -00007"); },
                  {{"kind", "progression"}, {"status", "fail"}, {"id", "LevelID -00007"}, {"value", nullptr}}},
        EventCase{"DesignWithoutValue", [](AnalyticsLog& a) { a.NewDesignEvent("Interstitial:Showed"); },
                  {{"kind", "design"}, {"status", nullptr}, {"id", "Interstitial:Showed"}, {"value", nullptr}}},
        EventCase{"DesignValueKeepsTheFloatsShortForm", [](AnalyticsLog& a) { a.NewDesignEvent("Income:Level", 0.2f); },
                  {{"kind", "design"}, {"status", nullptr}, {"id", "Income:Level"}, {"value", 0.2}}},
        EventCase{"DesignValueNotANumberIsNull",
                  [](AnalyticsLog& a) { a.NewDesignEvent("Broken", std::numeric_limits<float>::quiet_NaN()); },
                  {{"kind", "design"}, {"status", nullptr}, {"id", "Broken"}, {"value", nullptr}}},
        EventCase{"IdThatIsNotUtf8IsWrittenReplaced", [](AnalyticsLog& a) { a.NewDesignEvent("bad\xff"); },
                  {{"kind", "design"}, {"status", nullptr}, {"id", "bad\xEF\xBF\xBD"}, {"value", nullptr}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AnalyticsLogTest, EventsBeforeInitializeAreWrittenByItInOrder) {
  analytics.NewDesignEvent("early:1");
  analytics.NewProgressionEvent(ProgressionStatus::Start, "early:2");
  EXPECT_FALSE(analytics.IsInitialized());
  // Without a folder there is nowhere to write, so the two events can only be waiting in memory
  // here.
  EXPECT_FALSE(std::filesystem::exists(File()));

  analytics.Initialize(dir.Path());
  analytics.NewDesignEvent("late");

  std::vector<std::string> ids;
  for (const ordered_json& line : Lines()) ids.push_back(line["id"]);
  EXPECT_THAT(ids, ElementsAre("early:1", "early:2", "late"));
}

TEST_F(AnalyticsLogTest, EventsFromManyThreadsAreWholeLines) {
  ROPEFALL_NEEDS_THREADS();
  constexpr int kThreads = 4;
  constexpr int kEventsEach = 50;
  analytics.Initialize(dir.Path());
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing its variable while
    // the threads run.
    senders.emplace_back([this, t] {
      for (int i = 0; i < kEventsEach; ++i) analytics.NewDesignEvent("thread:" + std::to_string(t), static_cast<float>(i));
    });
  }
  // All threads must be joined before the file is read, or lines could still be missing;
  // destroying a thread that was not joined would also end the process.
  for (std::thread& sender : senders) sender.join();

  EXPECT_EQ(Lines().size(), static_cast<std::size_t>(kThreads * kEventsEach));  // parse throws on a torn line
}

TEST_F(AnalyticsLogTest, SecondInitializeWithAnotherFolderIsIgnored) {
  engine::LogCapture log;
  analytics.Initialize(dir.Path());
  // The second folder must be neither used nor created, and the attempt must leave exactly one
  // warning.
  analytics.Initialize(dir.Path() / "other");
  analytics.NewDesignEvent("kept");

  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other"));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(AnalyticsLogTest, UnwritableFolderIsReportedOnceAndNeverThrows) {
  engine::LogCapture log;
  // A regular file stands where a parent folder is needed, so opening fails whatever rights the
  // user running the test has.
  std::ofstream(dir.Path() / "a-file") << "not a folder";
  analytics.Initialize(dir.Path() / "a-file" / "data");

  analytics.NewDesignEvent("lost:1");
  analytics.NewDesignEvent("lost:2");

  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  // Two events are lost but one error is logged, so a bad folder does not flood the log.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors.front(), ::testing::HasSubstr("analytics.jsonl: cannot be opened"));
}

TEST(UtcTimestampTest, IsoTextInUtcWithMilliseconds) {
  using namespace std::chrono;
  // Single-digit parts show the zero padding: month 5 becomes 05 and 3 minutes become 03, while
  // 250 ms fill the three decimals.
  const sys_time<milliseconds> when = sys_days{year{2024} / May / 1} + 12h + 3min + 4s + 250ms;
  EXPECT_EQ(sdk::UtcTimestamp(when), "2024-05-01T12:03:04.250Z");
}

}  // namespace
