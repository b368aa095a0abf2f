#include "sdk/social/social_client.h"

#include <chrono>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "call_recorder.h"
#include "engine/log.h"
#include "sdk/task_queue.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using sdk::social::SocialClient;
using sdk::social::SocialOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr auto kInitDelay = 20ms;

class SocialClientTest : public ::testing::Test {
 protected:
  // The task queue is shared by the whole process, so tasks left by an earlier test must go before
  // this one advances it.
  void SetUp() override { sdk::Tasks().Clear(); }

  std::vector<std::string> FileLines() const {
    return test_support::TempFolder::ReadLines(dir.Path() / SocialClient::kFileName);
  }

  // Initialises client and waits for its completion; the completion records the flag it saw.
  void InitializeAndWait(SocialClient& client) {
    // The completion holds a reference to the client, so the client must outlive the wait. It
    // reads the flag inside the callback to show that the flag is already settled by then.
    client.Initialize([this, &client] { recorder.Record(client.IsInitialized() ? "complete: ok" : "complete: failed"); },
                      [this](bool shown) { recorder.Record(shown ? "game shown" : "game hidden"); });
    // Waits for the first recorded call of the test, so nothing else may be recorded before this
    // helper runs.
    ASSERT_TRUE(recorder.AdvanceUntil(1));
  }

  test_support::TempFolder dir;
  sdk::testing::CallRecorder recorder;
};

TEST_F(SocialClientTest, InitializationCompletesAfterItsDelayOnTheTaskQueuesClock) {
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay});
  const double started = sdk::Tasks().Now();
  InitializeAndWait(client);

  const auto call = recorder.Calls().front();
  EXPECT_EQ(call.name, "complete: ok");
  // Only the lower bound is checked, because the clock moves in frames of about 16.7 ms and may
  // pass the 20 ms delay before the call runs. The small tolerance absorbs rounding in the sums of
  // doubles.
  EXPECT_GE(call.at - started, sdk::testing::Seconds(kInitDelay) - 1e-9);
  EXPECT_TRUE(client.IsInitialized());
}

TEST_F(SocialClientTest, NotInitializedUntilTheCompletionArrives) {
  SocialClient client({.dataDir = dir.Path(), .initDelay = 200ms});
  // Both callbacks may be null. The clock then stops at 0.19 s, short of the 0.2 s delay, and
  // passes it at 0.21 s.
  client.Initialize(nullptr, nullptr);
  sdk::Tasks().Advance(0.19);
  EXPECT_FALSE(client.IsInitialized());
  sdk::Tasks().Advance(0.02);
  EXPECT_TRUE(client.IsInitialized());
}

TEST_F(SocialClientTest, ReplacedClientNeverCompletesItsInitialization) {
  auto client = std::make_unique<SocialClient>(SocialOptions{.dataDir = dir.Path(), .initDelay = kInitDelay});
  client->Initialize(recorder.Recording("complete"), nullptr);
  // Destroyed with its completion still pending; a full second then passes, fifty times the delay,
  // and the callback must stay silent.
  client.reset();
  sdk::Tasks().Advance(1.0);
  EXPECT_THAT(recorder.Names(), IsEmpty());
}

TEST_F(SocialClientTest, FailModeStillCompletesButStaysUninitialized) {
  engine::LogCapture log;
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay, .initFails = true});
  InitializeAndWait(client);

  EXPECT_THAT(recorder.Names(), ElementsAre("complete: failed"));
  EXPECT_FALSE(client.IsInitialized());
  EXPECT_TRUE(log.Contains("Social network: initialisation failed (the stand-in is set to fail)"));
}

TEST_F(SocialClientTest, ActivationAppendsOneLine) {
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay});
  InitializeAndWait(client);
  client.ActivateApp();

  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json line = nlohmann::json::parse(lines.front());
  EXPECT_EQ(line["event"], "activate_app");
  EXPECT_TRUE(line["time"].is_string());
  // Exactly the event and the time, with no further keys.
  EXPECT_EQ(line.size(), 2u);
}

TEST_F(SocialClientTest, ActivationBeforeInitializationIsNotRecorded) {
  engine::LogCapture log;
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay, .initFails = true});
  client.ActivateApp();
  InitializeAndWait(client);
  // The first activation comes before any initialisation and this one after a failed one. Both are
  // refused, hence two messages and no lines.
  client.ActivateApp();

  EXPECT_THAT(FileLines(), IsEmpty());
  EXPECT_EQ(log.CountOf("Social network: app activation before initialisation; not sent"), 2);
}

TEST_F(SocialClientTest, SecondInitializeWhileOneIsInFlightIsIgnored) {
  engine::LogCapture log;
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay});
  client.Initialize(recorder.Recording("first"), nullptr);
  client.Initialize(recorder.Recording("second"), nullptr);
  ASSERT_TRUE(recorder.AdvanceUntil(1));
  // Two more delays pass, so a second completion that was only late would have arrived by now.
  sdk::Tasks().Advance(2 * sdk::testing::Seconds(kInitDelay));

  EXPECT_THAT(recorder.Names(), ElementsAre("first"));
  EXPECT_TRUE(log.Contains("Social network: an initialisation is already in flight; this one is ignored"));
}

TEST_F(SocialClientTest, AppHiddenCallbackArrivesFromTheTaskQueueInOrder) {
  SocialClient client({.dataDir = dir.Path(), .initDelay = kInitDelay});
  InitializeAndWait(client);
  client.RaiseGameShown(false);
  client.RaiseGameShown(true);

  // Three calls in total: the completion and the two changes, which must keep the order they were
  // raised in.
  ASSERT_TRUE(recorder.AdvanceUntil(3));
  EXPECT_THAT(recorder.Names(), ElementsAre("complete: ok", "game hidden", "game shown"));
}

}  // namespace
