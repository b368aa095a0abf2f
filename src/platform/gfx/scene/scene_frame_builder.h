#pragma once
// Fills a gfx::FrameDesc from the engine's scene, once per frame after the frame's steps, drawn
// between the last two steps' states (step_poses.h):
// the main camera and the shaft around it; ropes as tubes (both halves of a torn rope); balls,
// their trails (recorded here, one point per frame), rope end points and tear bursts; world-space
// labels; and the screen-space canvases. Knows no GL: the renderer draws what this returns.

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "gfx/frame_desc.h"
#include "gfx/scene/camera_shaft.h"
#include "gfx/scene/scene_contents.h"
#include "gfx/scene/step_poses.h"
#include "gfx/scene/ui_pose.h"

namespace gfx {

struct SceneFrameSettings {
  UiPoseTable uiPoses;  // animator states of screen elements and how they look
};

class SceneFrameBuilder {
 public:
  explicit SceneFrameBuilder(SceneFrameSettings settings = {}) : settings_(std::move(settings)) {}

  // Before the last step of a frame: the state the next frames are drawn from, with the present.
  void KeepPose(const engine::Engine& engine) { poses_.Keep(engine.GetScene(), engine.GetTime().GameSeconds()); }
  // The frame for a screen of screenSize pixels, `alpha` (0 to 1) of the way from the state kept
  // by KeepPose to the present one (the present without one). The returned frame is reused by
  // the next call.
  const FrameDesc& Build(engine::Engine& engine, glm::vec2 screenSize, double alpha = 1.0);


 private:
  void CollectWorld(const SceneContents& contents, double now);
  void CollectScreen(const SceneContents& contents, glm::vec2 screenSize);
  void Clear();

  SceneFrameSettings settings_;
  StepPoses poses_;
  // Trails of earlier frames, kept for their point storage: many balls move in a busy frame.
  std::vector<TrailDesc> spareTrails_;
  SceneScanner scanner_;
  ShaftTracker shaft_;
  FrameDesc frame_;
};

}  // namespace gfx
