#pragma once
// Connects participants side by side: an event sent by one reaches all the others.
namespace vesk::framework::core {

class BaseEventArgs;
class IReceivable;

class IMediator {
 public:
  virtual ~IMediator() = default;
  // Registers a participant.
  virtual void Add(IReceivable& receivable) = 0;
  // Sends e from sender to every registered participant other than sender.
  virtual void Broadcast(const IReceivable& sender, const BaseEventArgs* e) = 0;
};

}  // namespace vesk::framework::core
