/*
 * Hands subscriptions and change notices on to the PropertyChanged event, which keeps the
 * handlers.
 */
#include "framework/core/base_model.h"

#include <utility>

namespace vesk::framework::core {

void BaseModel::AddPropertyChanged(engine::HandlerKey key, engine::PropertyChangedEvent::Handler handler) {
  PropertyChanged.Add(key, std::move(handler));
}

void BaseModel::RemovePropertyChanged(engine::HandlerKey key) { PropertyChanged.Remove(key); }

void BaseModel::OnPropertyChanged(const std::string& propertyName) {
  // Without subscribers the method ends here, before any event arguments are built.
  if (PropertyChanged.Empty()) return;
  PropertyChanged.Invoke(*this, engine::PropertyChangedEventArgs(propertyName));
}

}  // namespace vesk::framework::core
