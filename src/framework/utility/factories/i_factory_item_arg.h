#pragma once
// Marks the argument types that factory items are set up with.
namespace vesk::framework::utility::factories {

class IFactoryItemArg {
 public:
  virtual ~IFactoryItemArg() = default;

 protected:
  IFactoryItemArg() = default;
  IFactoryItemArg(const IFactoryItemArg&) = default;
  IFactoryItemArg& operator=(const IFactoryItemArg&) = default;
};

}  // namespace vesk::framework::utility::factories
