// SDK callbacks come in on the main thread between frames, only while their owner exists, and
// not at all once the inbox has closed.
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "sdk/thread_safe_handler_list.h"
#include "services/main_thread_inbox.h"
#include "support/build_limits.h"
#include "support/engine_test.h"

namespace {

// The tests send an int from a second thread through MainThreadInbox and look at what has reached
// a Listener before and after an engine tick. Listener records both the value and the thread it
// ran on, so a test can tell late delivery from delivery on the wrong thread. An owner or the
// inbox itself may be destroyed along the way, and then nothing may arrive.
class Listener : public engine::Component {
 public:
  void Heard(int value) {
    values.push_back(value);
    threads.push_back(std::this_thread::get_id());
    if (journal) journal->push_back(value);
  }
  std::vector<int> values;
  std::vector<std::thread::id> threads;
  std::vector<int>* journal = nullptr;  // outlives the listener
};

class MainThreadInboxTest : public test_support::EngineTest {
 protected:
  MainThreadInbox& inbox = MainThreadInbox::Of(scene());
  Listener& listener = scene().CreateObject("Listener").Add<Listener>();
  sdk::ThreadSafeHandlerList<int> event;

  void RaiseOnAnotherThread(int value) {
    std::thread sdkThread([&] { event.Raise(value); });
    // Joining first means Raise has returned before the test reads the listener, so its vectors
    // need no lock.
    sdkThread.join();
  }
};

TEST_F(MainThreadInboxTest, IsOneSurvivingObjectPerScene) {
  EXPECT_EQ(&MainThreadInbox::Of(scene()), &inbox);
  EXPECT_TRUE(inbox.object().SurvivesSceneChange());
  EXPECT_TRUE(inbox.IsOpen());
}

TEST_F(MainThreadInboxTest, AHandlerRaisedElsewhereRunsInTheNextFrameOnTheMainThread) {
  ROPEFALL_NEEDS_THREADS();
  inbox.Attach(event, &listener, &Listener::Heard);
  RaiseOnAnotherThread(7);
  // No frame has run yet, so a value here would mean the handler ran inside Raise.
  EXPECT_TRUE(listener.values.empty());
  Frames(1);
  EXPECT_EQ(listener.values, std::vector<int>{7});
  EXPECT_EQ(listener.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(MainThreadInboxTest, AHandlerWhoseOwnerWasDestroyedMeanwhileDoesNotRun) {
  ROPEFALL_NEEDS_THREADS();
  std::vector<int> heard;
  Listener& doomed = scene().CreateObject("Doomed").Add<Listener>();
  // The listener's own vectors die with it, so the evidence goes to a local.
  doomed.journal = &heard;
  inbox.Attach(event, &doomed, &Listener::Heard);
  RaiseOnAnotherThread(2);
  // Destroyed after the raise but before the frame, while the call is still pending.
  scene().DestroyNow(doomed.object());
  Frames(1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(MainThreadInboxTest, OnceClosedNothingIsPosted) {
  ROPEFALL_NEEDS_THREADS();
  const std::function<void(int)> callback = inbox.Through<int>([this](int value) { listener.Heard(value); });
  scene().DestroyNow(inbox.object());
  std::thread sdkThread([&] { callback(3); });
  sdkThread.join();
  // Checked before the tick, which could itself empty the queue and hide a post.
  EXPECT_TRUE(engine.MainThread().Empty());
  Frames(1);
  EXPECT_TRUE(listener.values.empty());
}

}  // namespace
