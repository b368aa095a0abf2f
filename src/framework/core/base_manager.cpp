/*
 * Passes events up to the parent manager, down to the added receivables, or across through the
 * mediator. The links must be injected first: without a parent or mediator the event is logged as
 * undeliverable and dropped.
 */
#include "framework/core/base_manager.h"

#include <string>

#include "engine/log.h"
#include "framework/core/manager_link.h"

namespace vesk::framework::core {

void BaseManager::BroadcastUpward(const BaseEventArgs* e) {
  BaseManager* parent = _manager.Get();
  if (!parent) {
    engine::Log::Error("No _manager found for " + std::string(TypeName()));
    return;
  }
  parent->Receive(e);
}

void BaseManager::Broadcast(const BaseEventArgs* e) {
  if (!_mediator) {
    engine::Log::Warning("No _mediator found for " + std::string(TypeName()));
    return;
  }
  _mediator->Broadcast(*this, e);
}

void BaseManager::BroadcastDownward(const BaseEventArgs* e) {
  receivables.ForEach([&](IReceivable& receivable) { receivable.Receive(e); });
}

void BaseManager::InjectManager(BaseManager& manager) { LinkToParent(_manager, manager, *this, TypeName()); }

void BaseManager::Add(IReceivable& receivable) {
  // A second entry would get every downward event twice.
  if (receivables.Contains(receivable)) {
    engine::Log::Error("[receivables] already added to [" + std::string(TypeName()) + "]");
    return;
  }
  receivables.Append(receivable);
}

void BaseManager::InjectMediator(std::shared_ptr<IMediator> mediator) {
  // The first mediator stays; a later one is refused.
  if (_mediator) {
    engine::Log::Error("[_mediator] already added to [" + std::string(TypeName()) + "]");
    return;
  }
  if (!mediator) {
    engine::Log::Error("[_mediator] missing for [" + std::string(TypeName()) + "]");
    return;
  }
  _mediator = std::move(mediator);
  // The member is set before registering, so the mediator meets a manager that can already
  // broadcast; the parameter is empty after the move.
  _mediator->Add(*this);
}

}  // namespace vesk::framework::core
