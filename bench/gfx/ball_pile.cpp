/*
 * Scatters balls above a surface, then relaxes them into a heap. Each sweep lowers the balls a
 * little and runs several passes that push overlapping pairs apart and then lift balls back onto
 * the surface and inside the walls. There are no velocities: positions are the whole state. The
 * work happens in x and y, and z keeps its initial jitter.
 */
#include "ball_pile.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace gfx::preview {
namespace {

constexpr float kFallPerSweep = 0.02f;  // gravity's share of each sweep
constexpr float kDropHeight = 3.0f;     // balls start spread over this height
constexpr int kPairPasses = 4;          // overlap passes per sweep

// Uniform grid keyed by cell, rebuilt each sweep; cells are one diameter wide.
class Grid {
 public:
  // The width must be above zero, since Cell divides by it.
  explicit Grid(float cell) : cell_(cell) {}

  void Build(const std::vector<glm::vec3>& balls) {
    cells_.clear();
    for (std::size_t i = 0; i < balls.size(); ++i) cells_[Key(Cell(balls[i]))].push_back(i);
  }

  template <typename Visit>
  void ForNeighbours(const glm::vec3& ball, Visit visit) const {
    // With cells one diameter wide, centres closer than a diameter are at most one cell apart on
    // each axis, so these nine cells suffice.
    const glm::ivec2 c = Cell(ball);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const auto found = cells_.find(Key({c.x + dx, c.y + dy}));
        if (found == cells_.end()) continue;
        for (std::size_t j : found->second) visit(j);
      }
    }
  }

 private:
  glm::ivec2 Cell(const glm::vec3& p) const {
    // floor keeps cells equally wide across zero; a plain cast would merge -0.5 and 0.5 into cell
    // 0.
    return {static_cast<int>(std::floor(p.x / cell_)), static_cast<int>(std::floor(p.y / cell_))};
  }
  static std::int64_t Key(glm::ivec2 c) {
    // The unsigned cast stops a negative y from spreading sign bits into the upper half, which
    // holds x.
    return (static_cast<std::int64_t>(c.x) << 32) ^ static_cast<std::uint32_t>(c.y);
  }
  float cell_;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

void SeparatePairs(std::vector<glm::vec3>& balls, const Grid& grid, float radius) {
  const float diameter = 2.0f * radius;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    grid.ForNeighbours(balls[i], [&](std::size_t j) {
      // Skips the ball itself and handles each pair once, from its lower index.
      if (j <= i) return;
      glm::vec2 gap(balls[j].x - balls[i].x, balls[j].y - balls[i].y);
      const float distance = glm::length(gap);
      if (distance >= diameter) return;
      // Coincident centres push apart sideways, alternating by index.
      gap = distance > 1e-6f ? gap / distance : glm::vec2((i % 2 == 0) ? 1.0f : -1.0f, 0.0f);
      // Each ball takes half the overlap: at diameter 0.17 and distance 0.10, both move 0.035.
      const glm::vec2 push = gap * (0.5f * (diameter - distance));
      balls[i] -= glm::vec3(push, 0.0f);
      balls[j] += glm::vec3(push, 0.0f);
    });
  }
}

void KeepAboveSurface(std::vector<glm::vec3>& balls, const PileSettings& settings,
                      const SurfaceHeight& surface) {
  for (glm::vec3& ball : balls) {
    // x is clamped first because the surface height is sampled at the final x. The walls must
    // stand at least one diameter apart for the clamp's bounds to be in order.
    ball.x = std::clamp(ball.x, settings.left + settings.radius, settings.right - settings.radius);
    ball.y = std::max(ball.y, surface(ball.x) + settings.radius);
  }
}

}  // namespace

std::vector<glm::vec3> SettlePile(const PileSettings& settings, const SurfaceHeight& surface) {
  std::mt19937 random(settings.seed);
  std::uniform_real_distribution<float> across(settings.left, settings.right);
  std::uniform_real_distribution<float> drop(0.0f, kDropHeight);
  std::uniform_real_distribution<float> depth(-settings.depthJitter, settings.depthJitter);
  std::vector<glm::vec3> balls;
  balls.reserve(static_cast<std::size_t>(std::max(settings.count, 0)));
  for (int i = 0; i < settings.count; ++i) {
    const float x = across(random);
    balls.emplace_back(x, surface(x) + settings.radius + drop(random), depth(random));
  }
  Grid grid(2.0f * settings.radius);
  for (int sweep = 0; sweep < settings.sweeps; ++sweep) {
    for (glm::vec3& ball : balls) ball.y -= kFallPerSweep;
    for (int pass = 0; pass < kPairPasses; ++pass) {
      // The previous pass moved balls, so the cells are refilled before neighbours are looked up
      // again.
      grid.Build(balls);
      SeparatePairs(balls, grid, settings.radius);
      KeepAboveSurface(balls, settings, surface);
    }
  }
  return balls;
}

}  // namespace gfx::preview
