#pragma once
// Get-or-add and remove for components by type.
#include "engine/game_object.h"
#include "engine/scene.h"

namespace vesk::framework::utility {

class GetOrAddComponentUtility {
 public:
  GetOrAddComponentUtility() = delete;

  // The object's T component; adds one when there is none (a destroyed one counts as none).
  template <class T>
  static T& GetOrAddComponent(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
  }

  // Destroys the object's T component at the end of the frame, if it has one.
  template <class T>
  static void RemoveComponent(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>()) object.scene().Destroy(*found);
  }
};

}  // namespace vesk::framework::utility
