#pragma once
// Routines: C++20 coroutines that a component runs over several frames. A routine yields wait
// instructions; the engine's routine runner resumes it when the wait is over.
//
//   engine::Routine Blink() {
//     co_yield engine::WaitSeconds{0.5f};   // scaled time: stands still at time scale 0
//     co_yield engine::NextFrame{};
//     co_yield engine::WaitRealSeconds{1};  // real time: runs on at time scale 0
//     co_yield engine::EndOfFrame{};        // after the frame has been drawn
//     co_yield engine::WaitUntil{[&] { return ready; }};
//     co_yield OtherRoutine();              // runs the nested routine to its end
//   }
#include <exception>
#include <functional>
#include <memory>
#include <variant>

#include "engine/coroutine.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  float seconds = 0.0f;
};
struct WaitRealSeconds {
  float seconds = 0.0f;
};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine;
using WaitInstruction =
    std::variant<NextFrame, WaitSeconds, WaitRealSeconds, EndOfFrame, WaitUntil, std::shared_ptr<Routine>>;

class Routine {
 public:
  struct promise_type {
    WaitInstruction current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class Wait>
      requires std::is_constructible_v<WaitInstruction, Wait>
    coro::suspend_always yield_value(Wait wait) {
      current = std::move(wait);
      return {};
    }
    // Yielding a number (0 by convention) waits for the next frame.
    coro::suspend_always yield_value(int) {
      current = NextFrame{};
      return {};
    }
    coro::suspend_always yield_value(Routine&& nested) {
      current = std::make_shared<Routine>(std::move(nested));
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Runs the routine to its next wait point. False once it has ended (then nothing runs).
  // A failure inside the routine ends it and is rethrown here.
  bool MoveNext();
  bool Done() const { return !handle_ || handle_.done(); }
  // The wait instruction of the last step; NextFrame before the first step and after the end.
  const WaitInstruction& Current() const;
  // Routines cannot be rewound.
  [[noreturn]] void Reset();

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_ = nullptr;
};

}  // namespace engine
