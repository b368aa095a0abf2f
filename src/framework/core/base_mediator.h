#pragma once
// The scene's mediator: managers registered with it reach each other side by side. Plain object,
// shared by the managers that were given it.
#include <vector>

#include "framework/core/i_mediator.h"
#include "framework/core/receivable_list.h"

namespace vesk::framework::core {

class BaseMediator : public IMediator {
 public:
  // Appends receivable unless it is listed already; a repeated add is ignored without a word.
  void Add(IReceivable& receivable) final;
  // Calls Receive on every registered receiver except sender itself, in registration order. The
  // sender need not be registered.
  void Broadcast(const IReceivable& sender, const BaseEventArgs* e) override;

  // The registered receivers, in registration order.
  std::vector<IReceivable*> Receivables() const { return _receivables.Live(); }

 private:
  ReceivableList _receivables;
};

}  // namespace vesk::framework::core
