#pragma once
// A view: a scene component that shows something for its presenter. Hidden from its creation
// until the presenter calls ShowView.
#include "engine/component.h"
#include "engine/ref.h"
#include "framework/ui/i_presentable.h"

namespace vesk::framework::ui {

class BaseView : public engine::Component, public IPresentable {
 public:
  // Stores the presenter and sets the view up; no duplicate check, each call sets it up again.
  void InjectPresenter(BasePresenter& presenter) final;

  BasePresenter* Presenter() const;

 protected:
  // Deactivates the view's own object.
  void OnCreated() override;
  // The view sets itself up here, once its presenter is known.
  virtual void Initialize() = 0;

 private:
  engine::Ref<BasePresenter> _presenter;
};

}  // namespace vesk::framework::ui
