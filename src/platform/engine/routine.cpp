/*
 * Steps a coroutine through its handle; a Routine owns the coroutine frame, and moving it hands
 * that ownership over.
 */
#include "engine/routine.h"

#include <stdexcept>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::MoveNext() {
  if (Done()) return false;
  // Set before resuming, so that a routine that ends without another yield leaves NextFrame behind
  // instead of its last wait.
  handle_.promise().current = NextFrame{};
  handle_.resume();
  if (handle_.promise().error) {
    std::exception_ptr error = handle_.promise().error;
    handle_.promise().error = nullptr;
    std::rethrow_exception(error);
  }
  return !handle_.done();
}

const WaitInstruction& Routine::Current() const {
  static const WaitInstruction kNone = NextFrame{};
  return handle_ ? handle_.promise().current : kNone;
}

void Routine::Reset() { throw std::logic_error("a routine cannot be reset"); }

}  // namespace engine
