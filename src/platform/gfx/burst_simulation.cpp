#include "gfx/burst_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>

namespace gfx {
namespace {

constexpr float kDepthSpread = 0.35f;    // fragments fly mostly across the view, not at it
constexpr float kMinSpeedShare = 0.35f;  // slowest fragment relative to the burst speed
constexpr float kDragShare = 0.5f;       // share of the launch speed lost over the lifetime
constexpr float kSpinRate = 9.0f;        // radians per second at most
constexpr float kMinLifetime = 1e-3f;    // guards the age fraction's divisor

// Small integer hash (a PCG output step) turned into a float in [0, 1).
float Random01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) {
  std::uint32_t state = seed * 747796405u + index * 2891336453u + channel * 277803737u + 1u;
  state = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
  state = (state >> 22u) ^ state;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 LaunchDirection(std::uint32_t seed, std::uint32_t index) {
  const float angle = glm::two_pi<float>() * Random01(seed, index, 0);
  const float z = (2.0f * Random01(seed, index, 1) - 1.0f) * kDepthSpread;
  const float planar = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return glm::vec3(planar * std::cos(angle), planar * std::sin(angle), z);
}

}  // namespace

void AppendBurstParticles(const BurstDesc& burst, std::vector<BurstParticle>& out) {
  const float lifetime = std::max(burst.lifetimeSeconds, kMinLifetime);
  const float t = burst.ageSeconds;
  if (t < 0.0f || t >= lifetime) return;
  const float fraction = t / lifetime;
  if (burst.flashSize > 0.0f && t < kBurstFlashSeconds) {
    // Swells a little as it fades.
    const float blink = t / kBurstFlashSeconds;
    BurstParticle flash;
    flash.position = burst.origin;
    flash.size = burst.flashSize * (0.6f + 0.4f * blink);
    flash.alpha = burst.color.a * (1.0f - blink);
    flash.flash = true;
    out.push_back(flash);
  }
  const int count = std::clamp(burst.particleCount, 0, kMaxBurstParticles);
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    const float speed =
        burst.speed * (kMinSpeedShare + (1.0f - kMinSpeedShare) * Random01(burst.seed, index, 2));
    // Distance under a drag that grows linearly: v * t * (1 - kDragShare * t / lifetime).
    const float travelled = speed * t * (1.0f - kDragShare * fraction);
    BurstParticle particle;
    particle.position = burst.origin + LaunchDirection(burst.seed, index) * travelled +
                        glm::vec3(0.0f, -0.5f * kBurstGravity * t * t, 0.0f);
    const float sizeJitter = 0.6f + 0.8f * Random01(burst.seed, index, 3);
    particle.size = burst.particleSize * sizeJitter * (1.0f - fraction * fraction);
    particle.alpha = burst.color.a * (1.0f - fraction);
    particle.spin = kSpinRate * (2.0f * Random01(burst.seed, index, 4) - 1.0f) * t;
    out.push_back(particle);
  }
}

}  // namespace gfx
