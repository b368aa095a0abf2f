#pragma once
// UI data the renderer draws and the input hit-tests: canvases, rectangles, text labels,
// images, buttons, toggles and animators. Screen-space canvases lay out in pixels of a reference
// resolution scaled to the screen; world-space canvases sit in the scene like any object.
#include <functional>
#include <memory>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/handler_list.h"
#include "engine/ref.h"

namespace engine {

class Camera;

class Canvas : public Component {
 public:
  enum class Mode { ScreenSpace, WorldSpace };
  Mode mode = Mode::ScreenSpace;
  Ref<Camera> worldCamera;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortingOrder = 0;
  float worldUnitsPerPixel = 0.01f;  // world-space canvases: size of one canvas pixel
  // A modal screen canvas: while it runs, every press on the screen is its own. Buttons of the
  // canvases under it and the frame's finger-down event never see the press.
  bool takesEveryPress = false;
};

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
};

// A rectangle inside its parent rectangle (or the canvas): anchors are fractions of the parent,
// offsets are canvas pixels added to the anchored corners.
class ScreenRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 offsetMin{-50.0f, -50.0f};
  glm::vec2 offsetMax{50.0f, 50.0f};

  // Places a rectangle of size at position relative to a single anchor point.
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    offsetMin = position - size * 0.5f;
    offsetMax = position + size * 0.5f;
  }
  // Where the rectangle lies inside the one it sits in.
  Rect Within(const Rect& parent) const {
    const glm::vec2 size = parent.Size();
    return {parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
  }
};

// The canvas-pixel rectangle of an element, y up, walking its ScreenRect parents.
Rect CanvasRectOf(const SceneObject& element, glm::vec2 canvasSize);
// The canvas an element belongs to (nearest Canvas up the hierarchy), or nullptr.
Canvas* CanvasOf(const SceneObject& element);
// Size of a screen-space canvas in canvas pixels for a screen: matches the reference width.
glm::vec2 CanvasSizeFor(const Canvas& canvas, glm::vec2 screenSize);
// The root screen-space canvases among `canvases` (enabled, not inside another canvas) in the
// order they draw: by sorting order, ties in the given order. Presses meet them the other way
// round, the last drawn first.
std::vector<const Canvas*> ScreenCanvasesInDrawOrder(std::span<const Canvas* const> canvases);

struct Sprite {
  std::string name;
  Color color = colors::kWhite;  // flat colour of the picture; the image colour tints it
  // Circle: a round picture shaded like a ball; Disc: a flat round one.
  enum class Shape { Rect, Circle, RoundedRect, Disc } shape = Shape::Rect;
  float cornerShare = 0.22f;  // RoundedRect: corner radius over the shorter side
  // A picture drawn in the sprite's colour instead of the shape, kept square in the image's rect.
  enum class Icon { None, ArrowRight, ArrowUp, Gear, Coin, Growth, Cross } icon = Icon::None;
};
using SpritePtr = std::shared_ptr<const Sprite>;

class TextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 36.0f;  // canvas pixels (or world units x 100 on world canvases)
  Color color = colors::kWhite;
  Align align = Align::Center;
  bool shrinkToFit = false;  // screen labels: set smaller where the text would not fit its rect
};

class Image : public Component {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };
  SpritePtr sprite;
  Color color = colors::kWhite;
  Fill fill = Fill::None;
  float fillShare = 1.0f;  // 0..1
  bool blocksClicks = false;  // panels: a press on them does not reach buttons beneath
};

class Button : public Component {
 public:
  bool acceptsPresses = true;
  HandlerList<> onClick;

  // Runs the click handlers when the button is running and accepting presses.
  bool Click();
};

class Toggle : public Component {
 public:
  Ref<Image> graphic;        // shown only while on
  Ref<Image> targetGraphic;  // the background
  HandlerList<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Sets the state; raises onValueChanged when it changes (as a click does).
  void SetIsOn(bool on);
  // A pointer click flips the state.
  virtual void OnPointerClick() { SetIsOn(!isOn_); }

 protected:
  bool isOn_ = true;
};

// Triggers and a small state machine: a trigger moves the animator along a transition from the
// current state and is consumed; triggers without a transition stay set until reset.
class Animator : public Component {
 public:
  struct Transition {
    std::string trigger;
    std::string from;  // empty: from any state
    std::string to;
  };
  std::vector<Transition> transitions;
  std::string state;
  float stateTime = 0.0f;  // scaled seconds in the current state

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }
  // The trigger parameters, in declaration order (those named by transitions, then any set).
  std::vector<std::string> TriggerParameters() const;

 protected:
  void OnFrame() override;

 private:
  bool Fire();
  std::set<std::string, std::less<>> triggers_;
  std::vector<std::string> declared_;
};

}  // namespace engine
