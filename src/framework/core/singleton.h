#pragma once
// Singleton<T>: holds the one instance of the component type T (which derives from
// Singleton<T>). Instance finds it in the scene named by SingletonScene, or makes it on a new
// object when there is none, and marks it to survive scene changes. Once any T component has
// been destroyed, Instance answers nullptr for the rest of the process.
//
// T names itself for the object it may be made on:
//   class Service : public Singleton<Service> {
//    public:
//     static constexpr std::string_view kFullTypeName = "vesk.framework.core.Service";
//   };
// A T that overrides OnDestroying must call Singleton<T>::OnDestroying.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "framework/core/singleton_scene.h"

namespace vesk::framework::core {

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance, or nullptr after a T was destroyed (or when no scene is named). The pointer is
  // for the duration of the caller's work; keep an engine::Ref to hold on to it.
  static T* Instance();

  // Does nothing: calling Instance()->Initialize() makes sure the lookup has run.
  void Initialize() {}

 protected:
  void OnDestroying() override { applicationIsQuitting.store(true); }

 private:
  // Steps of Instance, run under _lock.
  static void FindOrMake(engine::Scene& scene);
  static T& MakeOnNewObject(engine::Scene& scene);

  static inline engine::Ref<T> _instance;
  // Re-entrant: making T runs its creation hook inside the lock, and that hook may read Instance.
  static inline std::recursive_mutex _lock;
  static inline std::atomic<bool> applicationIsQuitting{false};
};

template <class T>
T* Singleton<T>::Instance() {
  static_assert(std::is_base_of_v<Singleton<T>, T>, "T derives from Singleton<T>");
  static_assert(std::is_convertible_v<decltype(T::kFullTypeName), std::string_view>,
                "T names itself with a static kFullTypeName");
  if (applicationIsQuitting.load()) return nullptr;
  std::lock_guard lock(_lock);
  if (!_instance) {
    engine::Scene* scene = SingletonScene::Get();
    if (!scene) {
      engine::Log::Error("Singleton " + std::string(T::kFullTypeName) + ": no scene to look in");
      return nullptr;
    }
    FindOrMake(*scene);
  }
  return _instance.Get();
}

template <class T>
void Singleton<T>::FindOrMake(engine::Scene& scene) {
  const std::vector<T*> active = scene.FindAll<T>();
  _instance = active.empty() ? nullptr : active.front();
  // With two or more, the first one found is used and none of them is marked.
  if (active.size() > 1) return;
  if (T* found = _instance.Get()) {
    scene.MarkSurvivesSceneChange(found->object());
    return;
  }
  T& made = MakeOnNewObject(scene);
  made.object().SetName("Singleton " + std::string(T::kFullTypeName));
  scene.MarkSurvivesSceneChange(made.object());
}

template <class T>
T& Singleton<T>::MakeOnNewObject(engine::Scene& scene) {
  engine::SceneObject& object = scene.CreateObject();
  T& made = object.template Add<T>();
  _instance = &made;
  return made;
}

}  // namespace vesk::framework::core
