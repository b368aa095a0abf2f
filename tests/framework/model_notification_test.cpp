// Change notification of models: order, sender and name; repeated subscriptions; subscribing
// from several threads at once.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/base_model.h"
#include "support/build_limits.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;

// Handlers are added to a model under a HandlerKey, OnPropertyChanged runs them, and removal finds
// them by an equal key. Listener records what it hears, while other tests use lambdas with
// hand-made keys of an address and a few bytes. PlainModel adds only a handler count, which the
// threaded test needs to prove that no subscription was lost.
class PlainModel : public framework::core::BaseModel {
 public:
  std::size_t HandlerCount() const { return PropertyChanged.Count(); }
};

// The subscribed lambda holds this object's address, so a Listener must stay in place and outlive
// every notification it is subscribed to.
struct Listener {
  std::vector<std::string> heard;
  const engine::INotifyPropertyChanged* lastSender = nullptr;
  void OnChanged(engine::INotifyPropertyChanged& sender, const engine::PropertyChangedEventArgs& args) {
    lastSender = &sender;
    heard.push_back(args.PropertyName());
  }
  // The key is rebuilt on each call from the object and the method, and removal relies on it being
  // equal every time.
  engine::HandlerKey Key() const { return engine::HandlerList<>::KeyOf(this, &Listener::OnChanged); }
  void SubscribeTo(engine::INotifyPropertyChanged& model) {
    model.AddPropertyChanged(Key(), [this](auto& sender, const auto& args) { OnChanged(sender, args); });
  }
};

TEST(ModelNotificationTest, ANotificationWithoutHandlersIsNotKeptForLaterOnes) {
  PlainModel model;
  model.OnPropertyChanged("Score");
  Listener listener;
  listener.SubscribeTo(model);
  EXPECT_TRUE(listener.heard.empty());
  model.OnPropertyChanged("Level");
  EXPECT_THAT(listener.heard, ElementsAre("Level"));
}

TEST(ModelNotificationTest, HandlersHearTheModelAndTheNameInSubscriptionOrder) {
  PlainModel model;
  std::vector<std::string> order;
  // Both handlers share an address, so the byte in the key is what tells them apart.
  model.AddPropertyChanged({&order, {1}}, [&](auto&, const auto& args) { order.push_back("first " + args.PropertyName()); });
  model.AddPropertyChanged({&order, {2}}, [&](auto&, const auto& args) { order.push_back("second " + args.PropertyName()); });
  Listener listener;
  listener.SubscribeTo(model);
  model.OnPropertyChanged("Level");
  EXPECT_THAT(order, ElementsAre("first Level", "second Level"));
  EXPECT_EQ(listener.lastSender, &model);
}

TEST(ModelNotificationTest, TwiceSubscribedHandlerRunsTwiceAndUnsubscribingRemovesOne) {
  PlainModel model;
  Listener listener;
  listener.SubscribeTo(model);
  listener.SubscribeTo(model);
  model.OnPropertyChanged("Score");
  EXPECT_THAT(listener.heard, ElementsAre("Score", "Score"));
  // Two equal entries exist and one call removes just one, so the next notification adds a single
  // name: two heard become three.
  model.RemovePropertyChanged(listener.Key());
  model.OnPropertyChanged("Level");
  EXPECT_THAT(listener.heard, ElementsAre("Score", "Score", "Level"));
  model.RemovePropertyChanged(listener.Key());
  model.RemovePropertyChanged(listener.Key());  // nothing left to remove
  model.OnPropertyChanged("Level");
  EXPECT_EQ(listener.heard.size(), 3u);
}

// This uses the event directly, without a model's add and remove methods. Remove needs the same
// object and method that Add was given.
TEST(ModelNotificationTest, MemberHandlersSubscribeByObjectAndMethod) {
  engine::PropertyChangedEvent changed;
  Listener listener;
  changed.Add(&listener, &Listener::OnChanged);
  PlainModel sender;
  changed.Invoke(sender, engine::PropertyChangedEventArgs("IsSoundOn"));
  changed.Remove(&listener, &Listener::OnChanged);
  changed.Invoke(sender, engine::PropertyChangedEventArgs("IsSoundOn"));
  EXPECT_THAT(listener.heard, ElementsAre("IsSoundOn"));
}

TEST(ModelNotificationTest, HandlerMayUnsubscribeItselfWhileBeingNotified) {
  PlainModel model;
  int calls = 0;
  const engine::HandlerKey key{&calls, {7}};
  model.AddPropertyChanged(key, [&](auto&, const auto&) {
    ++calls;
    // The entry goes away while the notification that called it is still running, so the walk must
    // tolerate a change to its own list.
    model.RemovePropertyChanged(key);
  });
  model.OnPropertyChanged("Score");
  model.OnPropertyChanged("Score");
  EXPECT_EQ(calls, 1);
}

TEST(ModelNotificationTest, SubscriptionsFromManyThreadsAreNeverLost) {
  ROPEFALL_NEEDS_THREADS();
  PlainModel model;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::atomic<int> notified{0};
  std::atomic<bool> stop{false};
  // A notifier walks the list while the others change it.
  std::thread notifier([&] {
    while (!stop.load()) model.OnPropertyChanged("Score");
  });
  std::vector<std::thread> subscribers;
  for (int t = 0; t < kThreads; ++t) {
    subscribers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Within a thread, even steps share one key and odd steps another, so removing an odd one
        // cannot take a kept handler. The thread number keeps threads from removing each other's.
        const engine::HandlerKey key{&model, {static_cast<unsigned char>(t), static_cast<unsigned char>(i % 2)}};
        model.AddPropertyChanged(key, [&](auto&, const auto&) { ++notified; });
        if (i % 2 == 1) model.RemovePropertyChanged(key);
      }
    });
  }
  // Subscribers are joined before the notifier is told to stop, so the list may be walked during
  // any of their changes. Counting waits until all threads have ended.
  for (std::thread& s : subscribers) s.join();
  stop.store(true);
  notifier.join();
  // Each thread keeps one handler per even i.
  EXPECT_EQ(model.HandlerCount(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  // The notifier has already raised the counter an unknown number of times. From zero, one
  // notification must reach all 4 * 200 / 2 = 400 handlers.
  notified = 0;
  model.OnPropertyChanged("Level");
  EXPECT_EQ(notified.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace vesk::testing
