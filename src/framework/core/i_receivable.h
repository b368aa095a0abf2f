#pragma once
// Anything that accepts events: managers, presenters.
namespace vesk::framework::core {

class BaseEventArgs;

class IReceivable {
 public:
  virtual ~IReceivable() = default;
  // Accepts one event; e may be null (an absent event), which receivers ignore.
  virtual void Receive(const BaseEventArgs* e) = 0;
};

}  // namespace vesk::framework::core
