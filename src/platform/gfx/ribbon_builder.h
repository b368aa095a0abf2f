#pragma once
// Camera-facing ribbons for ball trails: two vertices per trail point, widening and growing
// more opaque from the oldest point to the newest.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "gfx/frame_desc.h"

namespace gfx {

struct RibbonVertex {
  glm::vec3 position{0.0f};
  glm::vec4 color{1.0f};
};

struct RibbonMesh {
  std::vector<RibbonVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends the trail's ribbon as seen from cameraPosition; trails with fewer than two distinct
// points add nothing.
void AppendTrailRibbon(const TrailDesc& trail, glm::vec3 cameraPosition, RibbonMesh& mesh);

}  // namespace gfx
