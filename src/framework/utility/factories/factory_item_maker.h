#pragma once
// The steps by which every factory makes an item: a new object from the template at the world
// origin with no rotation (under parent when given), local scale 1, deactivated, then its item
// component set up with the argument. The item is answered inactive: the caller places and
// activates it.
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene_object.h"
#include "engine/object_template.h"
#include "engine/scene.h"

namespace vesk::framework::utility::factories {

template <class TItem, class TArg>
TItem& MakeFactoryItem(engine::Scene& scene, const engine::ObjectTemplate& objectTemplate, const TArg& arg,
                       engine::Transform* parentContainer) {
  engine::SceneObject& object =
      scene.CreateFrom(objectTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parentContainer);
  object.transform().SetLocalScale(glm::vec3(1.0f));
  object.SetSwitchedOn(false);
  TItem* item = object.Find<TItem>();
  if (!item) throw std::logic_error("factory template '" + object.Name() + "' lacks the requested item component");
  item->ReInitialize(arg);
  return *item;
}

}  // namespace vesk::framework::utility::factories
