#pragma once
// Get-or-add and remove for components by type.
#include "engine/scene_object.h"
#include "engine/scene.h"

namespace vesk::framework::utility {

class GetOrAddComponentUtility {
 public:
  GetOrAddComponentUtility() = delete;

  // The object's T component; adds one when there is none (a destroyed one counts as none).
  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& object) {
    if (T* found = object.Find<T>()) return *found;
    return object.Add<T>();
  }

  // Destroys the object's T component at the end of the frame, if it has one.
  template <class T>
  static void RemoveComponent(engine::SceneObject& object) {
    if (T* found = object.Find<T>()) object.scene().DestroyAtFrameEnd(*found);
  }
};

}  // namespace vesk::framework::utility
