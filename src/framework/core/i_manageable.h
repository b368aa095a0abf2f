#pragma once
// Something that can hang under a parent manager.
namespace vesk::framework::core {

class BaseManager;

class IManageable {
 public:
  virtual ~IManageable() = default;
  virtual void InjectManager(BaseManager& manager) = 0;
};

}  // namespace vesk::framework::core
