#pragma once
// Delivery of SDK callbacks through the engine's main-thread queue. A callback wrapped here may
// be called on any thread; each call posts the wrapped function, with copies of the arguments,
// to the queue, and the function runs inside the queue's Drain() on the main thread.
//
//   social.Initialize(sdk::ThroughQueue(queue, [] { ... }),
//                     sdk::ThroughQueue<bool>(queue, [](bool shown) { ... }));
//
// The queue must outlive the returned callback and every call it posted.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "engine/main_thread_queue.h"

namespace sdk {

// When `live` is given, a posted call whose flag has gone false by the time the queue is
// drained is skipped: that is how removing a handler also cancels its calls still waiting.
template <class... Args, class Function>
std::function<void(Args...)> ThroughQueue(engine::MainThreadQueue& queue, Function function,
                                          std::shared_ptr<const std::atomic<bool>> live = nullptr) {
  auto shared = std::make_shared<Function>(std::move(function));
  return [&queue, shared, live](Args... args) {
    queue.Post([shared, live, ... copies = args]() {
      if (live && !live->load()) return;
      (*shared)(copies...);
    });
  };
}

}  // namespace sdk
