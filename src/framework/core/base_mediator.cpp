/*
 * Keeps a list of distinct receivers and relays an event to the live ones, telling the sender
 * apart by address.
 */
#include "framework/core/base_mediator.h"

namespace vesk::framework::core {

void BaseMediator::Add(IReceivable& receivable) {
  if (!_receivables.Contains(receivable)) _receivables.Append(receivable);
}

void BaseMediator::Broadcast(const IReceivable& sender, const BaseEventArgs* e) {
  _receivables.ForEach([&](IReceivable& receivable) {
    if (&receivable != &sender) receivable.Receive(e);
  });
}

}  // namespace vesk::framework::core
