#pragma once
// A view that can be attached to its presenter.
namespace vesk::framework::ui {

class BasePresenter;

class IPresentable {
 public:
  virtual ~IPresentable() = default;
  virtual void InjectPresenter(BasePresenter& presenter) = 0;
};

}  // namespace vesk::framework::ui
