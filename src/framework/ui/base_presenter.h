#pragma once
// A presenter: a scene component under a manager that drives one view. At creation it attaches
// itself to its view (set in the scene), which sets the view up.
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/core/i_manageable.h"
#include "framework/core/i_receivable.h"
#include "framework/core/receivable_list.h"

namespace vesk::framework::core {
class BaseManager;
}

namespace vesk::framework::ui {

class BaseView;

class BasePresenter : public engine::Component, public core::IReceivable, public core::IManageable {
 public:
  // The short class name, used in the frame's log lines.
  virtual std::string_view TypeName() const = 0;

  // To the manager's Receive; without a live manager the event is dropped with an error.
  virtual void BroadcastUpward(const core::BaseEventArgs* e);
  virtual void ShowView();
  virtual void HideView();
  void Receive(const core::BaseEventArgs* e) override = 0;

  // Takes manager as parent unless a live one is set already.
  void InjectManager(core::BaseManager& manager) final;
  core::BaseManager* Manager() const;

  engine::Ref<BaseView> view;

 protected:
  // Attaches this presenter to view (the view's InjectPresenter).
  void OnCreated() override;

  // For the presenter's own children; nothing in the base uses it.
  core::ReceivableList receivables;

 private:
  void SetViewActive(bool active);

  engine::Ref<core::BaseManager> _manager;
};

}  // namespace vesk::framework::ui
