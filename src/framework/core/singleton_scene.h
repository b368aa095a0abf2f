#pragma once
// The scene in which Singleton<T>::Instance looks for its instance and makes one when there is
// none. Instance is static, but each engine has its own scene, so whoever owns the engine names
// the scene once (the program right after making the engine; tests through Scope). The engine
// keeps the same Scene object across scene loads, so one Set serves the whole run. Shared by
// every T; safe to read from any thread.
#include <atomic>

namespace engine {
class Scene;
}

namespace vesk::framework::core {

class SingletonScene {
 public:
  SingletonScene() = delete;

  static void Set(engine::Scene* scene) { current_.store(scene, std::memory_order_release); }
  static engine::Scene* Get() { return current_.load(std::memory_order_acquire); }

  // Names a scene for as long as it lives, then restores the one named before.
  class Scope {
   public:
    explicit Scope(engine::Scene& scene) : previous_(Get()) { Set(&scene); }
    ~Scope() { Set(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    engine::Scene* previous_;
  };

 private:
  static inline std::atomic<engine::Scene*> current_{nullptr};
};

}  // namespace vesk::framework::core
