/*
 * Links a presenter to the view it drives and to the manager above it. Creation hands the
 * presenter to its view, which then sets itself up; events travel up through the manager, and
 * showing or hiding switches the view's whole object on or off.
 */
#include "framework/ui/base_presenter.h"

#include <string>

#include "engine/scene_object.h"
#include "engine/log.h"
#include "framework/core/base_manager.h"
#include "framework/core/manager_link.h"
#include "framework/ui/base_view.h"

namespace vesk::framework::ui {

void BasePresenter::OnCreated() { view->InjectPresenter(*this); }

void BasePresenter::BroadcastUpward(const core::BaseEventArgs* e) {
  core::BaseManager* manager = _manager.Get();
  // The link stays empty until InjectManager has run, so it is tested on each broadcast.
  if (!manager) {
    engine::Log::Error("UIManager not initialized (UIManager.Awake) to [" + std::string(TypeName()) + "]");
    return;
  }
  manager->Receive(e);
}

void BasePresenter::ShowView() { SetViewActive(true); }

void BasePresenter::HideView() { SetViewActive(false); }

void BasePresenter::SetViewActive(bool active) { view->object().SetSwitchedOn(active); }

void BasePresenter::InjectManager(core::BaseManager& manager) {
  core::LinkToParent(_manager, manager, *this, TypeName());
}

core::BaseManager* BasePresenter::Manager() const { return _manager.Get(); }

}  // namespace vesk::framework::ui
