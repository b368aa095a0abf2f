/*
 * Smooths each rope's points into a path, builds tube vertices along it, and notes per rope a
 * shape and a run of vertex count and look. Comparing those notes with the ones last used decides
 * whether the index and colour arrays are filled again.
 */
#include "gfx/rope_mesh_builder.h"

#include "gfx/polyline_smoother.h"

namespace gfx {

void RopeMeshBuilder::Build(std::span<const RopeDesc> ropes) {
  mesh_.vertices.clear();
  shapes_.clear();
  runs_.clear();
  for (const RopeDesc& rope : ropes) {
    const std::size_t before = mesh_.vertices.size();
    SmoothPolylineInto(rope.points, kRopeSmoothingSubdivisions, distinct_, path_);
    shapes_.push_back(tubes_.AppendVertices(path_, rope.radius, settings_, mesh_.vertices));
    runs_.push_back({mesh_.vertices.size() - before, {rope.baseColor, rope.fresnelColor, rope.fresnelPower}});
  }
  // Kept storage starts empty, as an empty frame's would be.
  if (shapes_ != indexedShapes_) {
    mesh_.indices.clear();
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      TubeBuilder::AppendIndices(shapes_[i], settings_, first, mesh_.indices);
      // Indices count through the shared vertex array: after tubes of 40 and 25 vertices the third
      // starts at 65.
      first += static_cast<std::uint32_t>(runs_[i].vertices);
    }
    indexedShapes_ = shapes_;
  }
  if (runs_ != lookedRuns_) {
    looks_.clear();
    for (const RopeLookRun& run : runs_) looks_.insert(looks_.end(), run.vertices, run.look);
    lookedRuns_ = runs_;
  }
}

}  // namespace gfx
