/*
 * Finds an element's canvas and rectangle by walking up its parents, and holds the state changes
 * of buttons, toggles and animators. Layout is worked out afresh on each call, from the outermost
 * rectangle inwards. An animator changes state within the SetTrigger call itself; its frame hook
 * only adds to the time spent in the state.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

Canvas* CanvasOf(const SceneObject& element) {
  for (const Transform* t = &element.transform(); t; t = t->Parent())
    if (Canvas* canvas = t->object().Find<Canvas>()) return canvas;
  return nullptr;
}

glm::vec2 CanvasSizeFor(const Canvas& canvas, glm::vec2 screenSize) {
  // Avoids dividing by a zero width when the screen has no area.
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return canvas.referenceResolution;
  const float width = canvas.referenceResolution.x;
  // A reference width of 1080 on a 1440 x 2960 screen gives a canvas of 1080 x 2220.
  return {width, width * screenSize.y / screenSize.x};
}

std::vector<const Canvas*> ScreenCanvasesInDrawOrder(std::span<const Canvas* const> canvases) {
  std::vector<const Canvas*> roots;
  for (const Canvas* canvas : canvases) {
    const Transform* parent = canvas->transform().Parent();
    // The search starts at the parent, as from its own object the canvas would find itself. A
    // canvas of either mode above makes this one nested.
    const bool nested = parent && CanvasOf(parent->object());
    if (canvas->mode == Canvas::Mode::ScreenSpace && !nested && canvas->Enabled()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

Rect CanvasRectOf(const SceneObject& element, glm::vec2 canvasSize) {
  const ScreenRect* rect = element.Find<ScreenRect>();
  const Transform* parent = element.transform().Parent();
  Rect parentRect{{0.0f, 0.0f}, canvasSize};
  // The walk ends below a canvas or at a parent without a ScreenRect; the whole canvas is then the
  // parent rectangle. On 1080 x 1920, a default ScreenRect there spans (490, 910) to (590, 1010).
  if (parent && !parent->object().Find<Canvas>() && parent->object().Find<ScreenRect>())
    parentRect = CanvasRectOf(parent->object(), canvasSize);
  return rect ? rect->Within(parentRect) : parentRect;
}

bool Button::Click() {
  if (!acceptsPresses || !IsRunning()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the handlers run, so they read the new state, and one that sets the same value
  // again returns at once.
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Animator::SetTrigger(std::string_view name) {
  // The name stays listed after the trigger is consumed or reset, which keeps it in
  // TriggerParameters.
  if (std::find(declared_.begin(), declared_.end(), name) == declared_.end()) declared_.emplace_back(name);
  triggers_.emplace(name);
  Fire();
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

std::vector<std::string> Animator::TriggerParameters() const {
  std::vector<std::string> names;
  for (const Transition& transition : transitions)
    if (std::find(names.begin(), names.end(), transition.trigger) == names.end()) names.push_back(transition.trigger);
  for (const std::string& name : declared_)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

bool Animator::Fire() {
  // List order decides between transitions that could fire, and one call makes at most one state
  // change. Other set triggers stay set until a later SetTrigger call tries them again.
  for (const Transition& transition : transitions) {
    if (!triggers_.contains(transition.trigger)) continue;
    if (!transition.from.empty() && transition.from != state) continue;
    if (transition.to == state) {
      triggers_.erase(transition.trigger);
      continue;  // already there: consumed without a restart
    }
    triggers_.erase(transition.trigger);
    state = transition.to;
    stateTime = 0.0f;
    return true;
  }
  return false;
}

void Animator::OnFrame() { stateTime += engine().GetTime().FrameDelta(); }

}  // namespace engine
