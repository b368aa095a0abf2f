/*
 * Finds or creates the inbox, and opens and closes its gate. Callbacks share ownership of the
 * gate, so they may outlive the component; the queue pointer inside, guarded by the gate's mutex,
 * tells them whether they may still post.
 */
#include "services/main_thread_inbox.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/scene.h"
#include "sdk/task_queue.h"

MainThreadInbox& MainThreadInbox::Of(engine::Scene& scene) {
  if (MainThreadInbox* found = scene.FindFirst<MainThreadInbox>()) return *found;
  engine::SceneObject& object = scene.CreateObject("SDK Callbacks");
  auto& inbox = object.Add<MainThreadInbox>();
  inbox.Open(scene.engine().MainThread());  // at once, also when made inside a scene build
  scene.MarkSurvivesSceneChange(object);
  return inbox;
}

bool MainThreadInbox::IsOpen() const {
  std::lock_guard lock(gate_->mutex);
  return gate_->queue != nullptr;
}

void MainThreadInbox::OnCreated() { Open(engine().MainThread()); }

void MainThreadInbox::Open(engine::MainThreadQueue& queue) {
  engine().AddRealTimeSystem(&sdk::Tasks());
  std::lock_guard lock(gate_->mutex);
  gate_->queue = &queue;
}

void MainThreadInbox::Close() {
  std::lock_guard lock(gate_->mutex);
  // A second Close, from the destructor after OnDestroying, finds the queue null and skips the
  // removal.
  if (gate_->queue && Alive()) engine().RemoveRealTimeSystem(&sdk::Tasks());
  gate_->queue = nullptr;
}
