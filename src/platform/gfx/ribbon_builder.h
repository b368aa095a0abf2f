#pragma once
// Camera-facing ribbons for ball trails: two vertices per trail point, widening and growing
// more opaque along the path from the oldest point to the newest (by length, not by point, so
// uneven steps do not make it blotchy), and soft towards both edges.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "gfx/frame_desc.h"

namespace gfx {

struct RibbonVertex {
  glm::vec3 position{0.0f};
  glm::vec4 color{1.0f};
  float across = 0.0f;  // -1 on one edge, +1 on the other
};

struct RibbonMesh {
  std::vector<RibbonVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<glm::vec3> distinct;  // scratch: the trail being built without repeated points
  std::vector<float> along;         // scratch: its length up to each of those points

  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends the trail's ribbon as seen from cameraPosition; trails with fewer than two distinct
// points add nothing.
void AppendTrailRibbon(const TrailDesc& trail, glm::vec3 cameraPosition, RibbonMesh& mesh);

}  // namespace gfx
