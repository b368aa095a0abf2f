#include "framework/ui/base_view.h"

#include "engine/game_object.h"
#include "framework/ui/base_presenter.h"

namespace vesk::framework::ui {

void BaseView::InjectPresenter(BasePresenter& presenter) {
  _presenter = &presenter;
  Initialize();
}

BasePresenter* BaseView::Presenter() const { return _presenter.Get(); }

void BaseView::Awake() { gameObject().SetActive(false); }

}  // namespace vesk::framework::ui
