/*
 * Ties a view to its presenter and switches the view's object off at creation.
 */
#include "framework/ui/base_view.h"

#include "engine/scene_object.h"
#include "framework/ui/base_presenter.h"

namespace vesk::framework::ui {

void BaseView::InjectPresenter(BasePresenter& presenter) {
  // Stored before Initialize runs, so an override can already call Presenter().
  _presenter = &presenter;
  Initialize();
}

BasePresenter* BaseView::Presenter() const { return _presenter.Get(); }

void BaseView::OnCreated() { object().SetSwitchedOn(false); }

}  // namespace vesk::framework::ui
