#pragma once
// A manager: a scene component in a tree of managers. It has at most one parent, a list of
// child receivers and, optionally, the scene's mediator for side-by-side events. Parent and
// mediator are set once; the wiring made at start-up is final for the life of the scene.
// Every broadcast is synchronous: each receiver is called before the broadcast returns, and a
// failure inside a receiver ends the broadcast and reaches its caller.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/core/i_manageable.h"
#include "framework/core/i_mediator.h"
#include "framework/core/i_receivable.h"
#include "framework/core/receivable_list.h"

namespace vesk::framework::core {

class BaseManager : public engine::Component, public IReceivable, public IManageable {
 public:
  // The short class name, used in the frame's log lines.
  virtual std::string_view TypeName() const = 0;

  void Receive(const BaseEventArgs* e) override = 0;
  // To the parent's Receive only; without a live parent the event is dropped with an error.
  virtual void BroadcastUpward(const BaseEventArgs* e);
  // Through the mediator to every other registered participant; without a mediator the event is
  // dropped with a warning.
  virtual void Broadcast(const BaseEventArgs* e);
  // To the direct children, in the order they were added; the manager itself is not called.
  virtual void BroadcastDownward(const BaseEventArgs* e);

  // Hangs this manager under manager and lists it there, unless a live parent is set already.
  void InjectManager(BaseManager& manager) final;
  // Appends a child receiver, unless it is listed already (same object).
  void Add(IReceivable& receivable);
  // Stores the mediator and registers with it, unless a mediator is set already.
  void InjectMediator(std::shared_ptr<IMediator> mediator);

  BaseManager* Manager() const { return _manager.Get(); }
  const std::shared_ptr<IMediator>& Mediator() const { return _mediator; }
  std::vector<IReceivable*> Receivables() const { return receivables.Live(); }

 protected:
  void OnCreated() override {}
  void OnFirstFrame() override {}

  ReceivableList receivables;

 private:
  engine::Ref<BaseManager> _manager;
  std::shared_ptr<IMediator> _mediator;
};

}  // namespace vesk::framework::core
