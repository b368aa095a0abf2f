#pragma once
// Pours a heap of balls onto a sagging rope in the game's own physics world, so the preview and
// the benchmark show a pile that lies as a real one would.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace gfx::preview {

struct PileSettings {
  int count = 500;
  float radius = 0.085f;
  float left = -2.8f;  // walls of the heap
  float right = 2.8f;
  float depthJitter = 0.03f;  // small z spread so the heap is not a flat sheet
  float seconds = 6.0f;       // simulated time for the heap to fall and come to rest
  std::uint32_t seed = 7;
};

// Height of the rope's top surface at x.
using SurfaceHeight = std::function<float(float x)>;

std::vector<glm::vec3> SettlePile(const PileSettings& settings, const SurfaceHeight& surface);

}  // namespace gfx::preview
