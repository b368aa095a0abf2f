#include "services/main_thread_inbox.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

MainThreadInbox& MainThreadInbox::Of(engine::Scene& scene) {
  if (MainThreadInbox* found = scene.FindObjectOfType<MainThreadInbox>()) return *found;
  engine::GameObject& object = scene.CreateObject("SDK Callbacks");
  auto& inbox = object.AddComponent<MainThreadInbox>();
  inbox.Open(scene.engine().MainThread());  // at once, also when made inside a scene build
  scene.MarkSurvivesSceneChange(object);
  return inbox;
}

bool MainThreadInbox::IsOpen() const {
  std::lock_guard lock(gate_->mutex);
  return gate_->queue != nullptr;
}

void MainThreadInbox::Awake() { Open(engine().MainThread()); }

void MainThreadInbox::Open(engine::MainThreadQueue& queue) {
  std::lock_guard lock(gate_->mutex);
  gate_->queue = &queue;
}

void MainThreadInbox::Close() {
  std::lock_guard lock(gate_->mutex);
  gate_->queue = nullptr;
}
