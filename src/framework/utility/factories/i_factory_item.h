#pragma once
// Items that a factory makes from a template: IFactoryItem<TArg> is set up with an argument;
// IFactoryItem<TArg, TEnum> also names the kind of template it was made from.
#include <type_traits>

#include "framework/utility/factories/i_factory_item_arg.h"

namespace vesk::framework::utility::factories {

template <class TArg, class TEnum = void>
class IFactoryItem;

template <class TArg>
class IFactoryItem<TArg, void> {
  static_assert(std::is_base_of_v<IFactoryItemArg, TArg>, "factory arguments derive from IFactoryItemArg");

 public:
  virtual ~IFactoryItem() = default;
  virtual const TArg& Arg() const = 0;
  virtual void SetArg(const TArg& arg) = 0;
  // Sets the item up (again) for arg.
  virtual void ReInitialize(const TArg& arg) = 0;
};

template <class TArg, class TEnum>
class IFactoryItem : public IFactoryItem<TArg, void> {
  static_assert(std::is_enum_v<TEnum>, "template kinds are an enumeration");

 public:
  virtual TEnum TemplateType() const = 0;
};

}  // namespace vesk::framework::utility::factories
