#include "gfx/scene/scene_frame_builder.h"

#include "engine/renderers.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "gfx/scene/body_collectors.h"
#include "gfx/scene/rope_collector.h"
#include "gfx/scene/screen_ui.h"
#include "gfx/scene/world_labels.h"

namespace gfx {
namespace {

// The balls' components are walked with caches that the last frame's drawing has emptied, each
// a chain of misses. Asked for ahead, the misses of several overlap instead of coming one after
// the other: a renderer kFarAhead on, then what it leads to (its object's transform, its collider)
// once it has arrived, kNearAhead on; a trail's state, spread over its component, kNearAhead on.
constexpr std::size_t kNearAhead = 8;
constexpr std::size_t kFarAhead = 16;
constexpr std::size_t kCacheLineBytes = 64;

template <class T>
void PrefetchWhole(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += kCacheLineBytes) __builtin_prefetch(bytes + offset);
}

void PrefetchMesh(const SceneContents& contents, std::size_t i) {
  if (i + kFarAhead < contents.meshes.size()) __builtin_prefetch(contents.meshes[i + kFarAhead]);
  if (i + kNearAhead < contents.meshes.size()) {
    __builtin_prefetch(&contents.meshes[i + kNearAhead]->object().transform());
    __builtin_prefetch(contents.meshColliders[i + kNearAhead]);
  }
}

}  // namespace

void SceneFrameBuilder::Clear() {
  // clear() keeps each list's storage, so a steady scene allocates nothing per frame.
  frame_.ropes.clear();
  frame_.balls.clear();
  for (TrailDesc& trail : frame_.trails) spareTrails_.push_back(std::move(trail));
  frame_.trails.clear();
  frame_.pegs.clear();
  frame_.bursts.clear();
  frame_.labels.clear();
  frame_.ui.clear();
}

const FrameDesc& SceneFrameBuilder::Build(engine::Engine& engine, glm::vec2 screenSize, double alpha) {
  Clear();
  const double now = poses_.Blend(alpha, engine.GetTime().GameSeconds());
  struct PutBack {
    StepPoses& poses;
    ~PutBack() { poses.Restore(); }
  } putBack{poses_};
  const SceneContents& contents = scanner_.Scan(engine.GetScene());
  const engine::Camera* mainCamera = contents.MainCamera();
  const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 0.0f;
  if (const std::optional<CameraDesc> camera = CameraFrom(mainCamera, aspect)) {
    frame_.camera = *camera;
    const engine::SceneObject& cameraObject = mainCamera->object();
    frame_.shaft = shaft_.Update(*camera, cameraObject.Find<engine::Backdrop>());
    frame_.camera.position += ShakeOffset(cameraObject.Find<engine::CameraShake>(), now);
  }
  CollectWorld(contents, now);
  CollectScreen(contents, screenSize);
  return frame_;
}

void SceneFrameBuilder::CollectWorld(const SceneContents& contents, double now) {
  // This frame's only: a material's colours may change between frames.
  MainColorMemo ballColors, trailColors;
  for (std::size_t i = 0; i < contents.meshes.size(); ++i) {
    PrefetchMesh(contents, i);
    const engine::MeshRenderer* renderer = contents.meshes[i];
    if (!renderer->visible || !renderer->Enabled()) continue;
    switch (renderer->mesh) {
      case engine::MeshKind::Sphere: CollectBall(*renderer, contents.meshColliders[i], ballColors, frame_.balls); break;
      case engine::MeshKind::Tube: CollectRope(*renderer, frame_.ropes); break;
      case engine::MeshKind::RoundedBlock: CollectPeg(*renderer, frame_.pegs); break;
      // Plain meshes (cubes, quads): the shaft pass draws the scene's backdrop around them.
      default: break;
    }
  }
  for (std::size_t i = 0; i < contents.trails.size(); ++i) {
    if (i + kNearAhead < contents.trails.size()) PrefetchWhole(contents.trails[i + kNearAhead]);
    engine::TrailRenderer* trail = contents.trails[i];
    if (trail->Enabled())
      RecordAndCollectTrail(*trail, now, contents.trailMemos[i], trailColors, frame_.trails, spareTrails_);
  }
  for (const engine::ParticleEffect* effect : contents.effects)
    if (effect->Enabled()) CollectBurst(*effect, now, frame_.bursts);
  for (const engine::TextLabel* label : contents.labels) CollectWorldLabel(*label, frame_.labels);
}

void SceneFrameBuilder::CollectScreen(const SceneContents& contents, glm::vec2 screenSize) {
  AppendScreenUi(contents.canvases, screenSize, settings_.uiPoses, frame_.ui);
}

}  // namespace gfx
