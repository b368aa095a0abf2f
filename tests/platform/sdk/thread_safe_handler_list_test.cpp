/*
 * Checks a handler list whose entries run either directly inside Raise or later, when a
 * main-thread queue is drained. Entries are matched by target and method together, both for adding
 * and for removing. The queue tests raise first, check that nothing has run, then drain and look
 * at what arrived. The last test covers the same delay for plain callbacks that belong to no list.
 */
#include "sdk/thread_safe_handler_list.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/main_thread_queue.h"
#include "sdk/through_queue.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Listener {
  std::vector<std::string> seen;
  void OnMessage(const std::string& text) { seen.push_back(text); }
  void OnOther(const std::string& text) { seen.push_back("other:" + text); }
};

TEST(ThreadSafeHandlerListTest, HandlerAddedTwiceRunsTwiceAndRemoveTakesOneEntry) {
  sdk::ThreadSafeHandlerList<const std::string&> event;
  Listener listener;
  event.Add(&listener, &Listener::OnMessage);
  event.Add(&listener, &Listener::OnMessage);
  event.Add(&listener, &Listener::OnOther);

  event.Raise("a");
  // Takes out one of the two equal entries; the other still runs for "b", ahead of OnOther, which
  // was added last.
  EXPECT_TRUE(event.Remove(&listener, &Listener::OnMessage));
  event.Raise("b");

  EXPECT_THAT(listener.seen, ElementsAre("a", "a", "other:a", "b", "other:b"));
}

TEST(ThreadSafeHandlerListTest, RemovingAnAbsentHandlerChangesNothing) {
  sdk::ThreadSafeHandlerList<const std::string&> event;
  Listener listener, stranger;
  event.Add(&listener, &Listener::OnMessage);

  // The first call has the right method on the wrong object, the second the right object with the
  // wrong method; neither may match.
  EXPECT_FALSE(event.Remove(&stranger, &Listener::OnMessage));
  EXPECT_FALSE(event.Remove(&listener, &Listener::OnOther));
  EXPECT_EQ(event.Count(), 1u);
}

TEST(ThreadSafeHandlerListTest, HandlerMayRemoveItselfWhileRaised) {
  sdk::ThreadSafeHandlerList<> event;
  int calls = 0;
  const engine::HandlerKey key{&calls, {}};
  // Remove is called from inside Raise, so the list must allow a change during its own walk and
  // must not hold a plain lock while a handler runs.
  event.Add(key, [&] {
    ++calls;
    event.Remove(key);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(ThreadSafeHandlerListTest, QueuedHandlerRunsOnlyWhenTheQueueIsDrained) {
  sdk::ThreadSafeHandlerList<const std::string&> event;
  engine::MainThreadQueue queue;
  Listener listener;
  event.AddThrough(queue, &listener, &Listener::OnMessage);

  {
    // The string is changed and then destroyed before the drain, so the waiting call needs its own
    // copy although the handler takes a reference.
    std::string text = "copied";
    event.Raise(text);
    text = "changed after the raise";
  }
  EXPECT_THAT(listener.seen, IsEmpty());
  EXPECT_FALSE(queue.Empty());

  queue.Drain();
  EXPECT_THAT(listener.seen, ElementsAre("copied"));
}

TEST(ThreadSafeHandlerListTest, RemovingAQueuedHandlerCancelsItsWaitingCalls) {
  sdk::ThreadSafeHandlerList<const std::string&> event;
  engine::MainThreadQueue queue;
  Listener listener;
  event.AddThrough(queue, &listener, &Listener::OnMessage);
  event.Raise("waiting");

  // Removal has to reach calls already in the queue, or a listener destroyed after removing itself
  // would still be called by the next drain.
  EXPECT_TRUE(event.Remove(&listener, &Listener::OnMessage));
  queue.Drain();

  EXPECT_THAT(listener.seen, IsEmpty());
}

TEST(ThreadSafeHandlerListTest, ThroughQueueWrapsPlainCallbacks) {
  engine::MainThreadQueue queue;
  std::vector<bool> shown;
  int completions = 0;
  auto onShown = sdk::ThroughQueue<bool>(queue, [&](bool isShown) { shown.push_back(isShown); });
  auto onComplete = sdk::ThroughQueue(queue, [&] { ++completions; });

  // The two wrappers take turns on one queue; the drain must keep the order of the two onShown
  // calls, false before true.
  onShown(false);
  onComplete();
  onShown(true);
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_EQ(completions, 0);

  queue.Drain();
  EXPECT_THAT(shown, ElementsAre(false, true));
  EXPECT_EQ(completions, 1);
}

}  // namespace
