#pragma once
// The one rule by which managers and presenters take a parent manager: a live parent is final.
#include <string_view>

#include "engine/ref.h"

namespace vesk::framework::core {

class BaseManager;
class IReceivable;

// Stores parent in slot and lists child in the parent's receivers, unless slot holds a live
// manager already; then logs "[_manager] already added to [<childTypeName>]" and changes nothing.
void LinkToParent(engine::Ref<BaseManager>& slot, BaseManager& parent, IReceivable& child,
                  std::string_view childTypeName);

}  // namespace vesk::framework::core
