#pragma once
// Places the fragments of a tear burst at a given age. Each fragment's launch comes from a
// hash of the burst's seed and its index, so a burst needs no state between frames.
#include <glm/glm.hpp>
#include <vector>

#include "gfx/frame_desc.h"

namespace gfx {

struct BurstParticle {
  glm::vec3 position{0.0f};
  float size = 0.0f;   // edge length in world units
  float alpha = 0.0f;  // fades out over the lifetime
  float spin = 0.0f;   // radians about the view axis
  bool flash = false;  // the glow at the origin rather than a fragment
};

inline constexpr float kBurstGravity = 7.0f;    // world units / s^2, gentler than the balls'
inline constexpr int kMaxBurstParticles = 512;  // per burst; more reads as noise anyway
inline constexpr float kBurstFlashSeconds = 0.3f;   // a blink: over before the fragments slow

// Appends the burst's live fragments, after its flash while that lasts; none before age 0 or
// after the lifetime.
void AppendBurstParticles(const BurstDesc& burst, std::vector<BurstParticle>& out);

}  // namespace gfx
