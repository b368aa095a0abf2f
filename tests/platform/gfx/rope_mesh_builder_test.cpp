#include "gfx/rope_mesh_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx {
namespace {

RopeDesc Rope(int points, float x, Color color) {
  RopeDesc rope;
  for (int i = 0; i < points; ++i) rope.points.emplace_back(x, 3.0f - 0.4f * static_cast<float>(i), 0.1f * x);
  rope.baseColor = color;
  rope.fresnelColor = color;
  return rope;
}

void ExpectSameAsFresh(const RopeMeshBuilder& kept, const std::vector<RopeDesc>& ropes, int frame) {
  RopeMeshBuilder fresh;
  fresh.Build(ropes);
  EXPECT_EQ(kept.Mesh().indices, fresh.Mesh().indices) << "frame " << frame;
  ASSERT_EQ(kept.Mesh().vertices.size(), fresh.Mesh().vertices.size()) << "frame " << frame;
  for (std::size_t i = 0; i < fresh.Mesh().vertices.size(); ++i)
    ASSERT_EQ(kept.Mesh().vertices[i].position, fresh.Mesh().vertices[i].position) << "frame " << frame;
  ASSERT_EQ(kept.Looks().size(), fresh.Looks().size()) << "frame " << frame;
  for (std::size_t i = 0; i < fresh.Looks().size(); ++i)
    ASSERT_EQ(kept.Looks()[i], fresh.Looks()[i]) << "frame " << frame << " vertex " << i;
}

// Indices and colours kept from one frame must follow every change in the next: a rope
// growing, one added or taken away, a colour or fresnel power changing, a rope too short to
// draw.
TEST(RopeMeshBuilder, EachFrameComesOutAsAFreshBuilderBuildsIt) {
  const Color red{1.0f, 0.0f, 0.0f, 1.0f}, blue{0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<std::vector<RopeDesc>> frames = {
      {Rope(8, -1.0f, red), Rope(8, 1.0f, blue)},
      {Rope(8, -1.0f, red), Rope(8, 1.0f, blue)},
      {Rope(9, -1.0f, red), Rope(8, 1.0f, blue)},
      {Rope(8, -1.0f, blue), Rope(9, 1.0f, red)},
      {Rope(8, -1.0f, blue), Rope(9, 1.0f, red), Rope(4, 0.0f, red)},
      {Rope(8, -1.0f, blue), Rope(1, 1.0f, red), Rope(4, 0.0f, red)},
      {Rope(8, -1.0f, blue)},
      {},
      {Rope(8, -1.0f, blue)},
  };
  frames[1][0].points[3].x += 0.2f;  // moved, same shape
  frames.push_back(frames.back());
  frames.back()[0].fresnelPower = 1.5f;
  RopeMeshBuilder kept;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    kept.Build(frames[i]);
    ExpectSameAsFresh(kept, frames[i], static_cast<int>(i));
  }
}

}  // namespace
}  // namespace gfx
