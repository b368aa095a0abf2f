#pragma once
// Where the SDKs meet the game. A real SDK raises its events on its own threads; a callback made
// here posts its work, with copies of its arguments, to the engine's main-thread queue, so the
// work runs between frames and never races with them. The inbox also hands the SDK stand-ins'
// task queue to its engine, which advances it by real time every frame. There is one inbox per
// engine, on an object that survives scene changes (SDK callbacks outlive the start-up scene).
// When the inbox goes away with its engine it closes: a callback raised after that posts
// nothing, so a late SDK event can never reach a queue or a component that no longer exists.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "engine/ref.h"
#include "sdk/thread_safe_handler_list.h"

namespace engine {
class Scene;
}

class MainThreadInbox : public engine::Component {
 public:
  // The scene's inbox, made on its own surviving object when there is none yet.
  static MainThreadInbox& Of(engine::Scene& scene);

  ~MainThreadInbox() override { Close(); }

  // A callable for any thread: each call posts function(args...) to the main thread while the
  // inbox is open.
  template <class... Args, class Function>
  std::function<void(Args...)> Through(Function function) const {
    auto shared = std::make_shared<Function>(std::move(function));
    return [gate = gate_, shared](Args... args) {
      std::lock_guard lock(gate->mutex);
      if (!gate->queue) return;
      gate->queue->Post([shared, ... copies = args]() { (*shared)(copies...); });
    };
  }

  // Adds owner's method as a handler of an SDK event. It runs on the main thread, and only while
  // owner still exists.
  template <class T, class... Args>
  void Attach(sdk::ThreadSafeHandlerList<Args...>& event, T* owner, void (T::*method)(Args...)) const {
    const engine::Ref<T> target(owner);
    event.Add(sdk::ThreadSafeHandlerList<Args...>::KeyOf(owner, method), Through<Args...>([target, method](Args... args) {
                if (T* live = target.Get()) (live->*method)(args...);
              }));
  }
  template <class T, class... Args>
  static void Detach(sdk::ThreadSafeHandlerList<Args...>& event, T* owner, void (T::*method)(Args...)) {
    event.Remove(owner, method);
  }

  bool IsOpen() const;

 protected:
  void OnCreated() override;
  void OnDestroying() override { Close(); }

 private:
  struct Gate {
    std::mutex mutex;
    engine::MainThreadQueue* queue = nullptr;
  };

  void Open(engine::MainThreadQueue& queue);
  void Close();

  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};
