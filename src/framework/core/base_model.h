#pragma once
// The base of models: plain objects that keep application state elsewhere (the preference
// store) and announce every change through PropertyChanged. Subscribing and unsubscribing are
// safe from any thread; a change notifies on the thread that made it.
#include <string>

#include "engine/property_changed.h"

namespace vesk::framework::core {

class BaseModel : public engine::INotifyPropertyChanged {
 public:
  BaseModel(const BaseModel&) = delete;
  BaseModel& operator=(const BaseModel&) = delete;

  void AddPropertyChanged(engine::HandlerKey key, engine::PropertyChangedEvent::Handler handler) override;
  void RemovePropertyChanged(engine::HandlerKey key) override;

  // Calls every subscribed handler, in subscription order, with this model and propertyName.
  virtual void OnPropertyChanged(const std::string& propertyName);

 protected:
  BaseModel() = default;

  engine::PropertyChangedEvent PropertyChanged;
};

}  // namespace vesk::framework::core
