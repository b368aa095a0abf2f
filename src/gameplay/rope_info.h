#pragma once
// A rope's resistance label: the full resistance, and while the rope is the current one the
// resistance that is left.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "engine/ui.h"

class PlayHandOver;

class RopeInfo : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;
  glm::vec3 ropePosition{0.0f};
  engine::Ref<PlayHandOver> playerManager;
  bool canSetText = false;

  void SetText(std::int32_t remainingRopeResistance);
  engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
  engine::Ref<engine::MeshRenderer> meshRenderer;

 protected:
  void OnFrame() override;
};
