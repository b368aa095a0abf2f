#pragma once
// Ref<T>: a weak handle to a scene object, component or transform. It compares equal to null
// once its target is destroyed; dereferencing a missing ref throws DeadRefError, which
// the engine reports in the log like any failure inside a hook.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/object.h"

namespace engine {

class DeadRefError : public std::logic_error {
 public:
  DeadRefError() : std::logic_error("the object of this reference has been destroyed or was never set") {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null ref reads naturally as nullptr
  Ref(T* target) : target_(target), token_(target ? target->Token() : nullptr) {}  // NOLINT
  Ref(T& target) : Ref(&target) {}  // NOLINT

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : target_(other.Get()), token_(other.Get() ? other.Get()->Token() : nullptr) {}  // NOLINT

  // The target, or nullptr once it is destroyed.
  T* Get() const { return token_ && token_->alive ? target_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& ref, std::nullptr_t) { return ref.Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T& Checked() const {
    T* target = Get();
    if (!target) throw DeadRefError();
    return *target;
  }

  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
