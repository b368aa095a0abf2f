/*
 * Gives a child its parent manager and enters the child in that parent's receivers.
 */
#include "framework/core/manager_link.h"

#include <string>

#include "engine/log.h"
#include "framework/core/base_manager.h"

namespace vesk::framework::core {

void LinkToParent(engine::Ref<BaseManager>& slot, BaseManager& parent, IReceivable& child,
                  std::string_view childTypeName) {
  // A slot whose manager was destroyed tests false and can be filled again.
  if (slot) {
    engine::Log::Error("[_manager] already added to [" + std::string(childTypeName) + "]");
    return;
  }
  slot = &parent;
  parent.Add(child);
}

}  // namespace vesk::framework::core
