#pragma once
// Every rope's tube for one frame in one mesh (in frame order), and per vertex its rope's
// colours. The vertices are built anew each frame; the indices and the colours are kept while
// they would come out the same: indices while every tube has the same shape as last frame,
// colours while every rope has the same vertex count and colours.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/frame_desc.h"
#include "gfx/mesh_data.h"
#include "gfx/tube_builder.h"

namespace gfx {

inline constexpr int kRopeSmoothingSubdivisions = 3;  // particles are a few radii apart

// Per vertex beside the tube's own positions and normals: its rope's colours.
struct RopeLook {
  glm::vec4 baseColor;
  glm::vec4 fresnelColor;
  float fresnelPower;

  bool operator==(const RopeLook&) const = default;
};

class RopeMeshBuilder {
 public:
  explicit RopeMeshBuilder(TubeSettings settings = {}) : settings_(settings) {}

  void Build(std::span<const RopeDesc> ropes);

  const MeshData& Mesh() const { return mesh_; }
  std::span<const RopeLook> Looks() const { return looks_; }

 private:
  struct RopeLookRun {
    std::size_t vertices;
    RopeLook look;
    bool operator==(const RopeLookRun&) const = default;
  };

  TubeSettings settings_;
  TubeBuilder tubes_;
  std::vector<glm::vec3> distinct_, path_;
  MeshData mesh_;
  std::vector<RopeLook> looks_;
  // This frame's and the kept indices' and colours' sources, one per rope.
  std::vector<TubeShape> shapes_, indexedShapes_;
  std::vector<RopeLookRun> runs_, lookedRuns_;
};

}  // namespace gfx
