#pragma once
// Settles a heap of balls onto a sagging rope with a few hundred relaxation sweeps, so the
// preview and the benchmark show a pile that looks poured rather than placed.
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
  int sweeps = 400;
  std::uint32_t seed = 7;
};

// Height of the rope's top surface at x.
using SurfaceHeight = std::function<float(float x)>;

std::vector<glm::vec3> SettlePile(const PileSettings& settings, const SurfaceHeight& surface);

}  // namespace gfx::preview
