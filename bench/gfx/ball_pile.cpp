/*
 * Builds a fixed trough out of a height function, drops spheres into it at random, steps the
 * simulation for a set time and reads back where their centres ended up. The world lives for one
 * call, so nothing carries over from one pile to the next. The trough has to stand before the
 * first step, or the balls would have nothing to land on.
 */
#include "ball_pile.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "physics/world.h"

namespace gfx::preview {
namespace {

constexpr float kDropHeight = 3.0f;  // balls start spread over this height
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSurfaceSegments = 48;  // static boxes along the rope's curve
constexpr float kSurfaceThickness = 0.2f;
constexpr float kWallHalfWidth = 0.5f;
constexpr float kWallHalfHeight = 20.0f;

// The surface as a chain of thin static boxes whose tops follow it, each a little longer than
// its chord so that no ball slips between two.
void AddSurface(physics::World& world, const PileSettings& settings, const SurfaceHeight& surface) {
  const float width = (settings.right - settings.left) / static_cast<float>(kSurfaceSegments);
  for (int k = 0; k < kSurfaceSegments; ++k) {
    const glm::vec2 from(settings.left + width * static_cast<float>(k), 0.0f);
    const glm::vec2 a(from.x, surface(from.x));
    const glm::vec2 b(from.x + width, surface(from.x + width));
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    // The chord turned a quarter clockwise and scaled to length one: a level chord along (1, 0)
    // gives (0, -1). Left must lie below right, so that the length is above zero.
    const glm::vec2 down = glm::vec2(along.y, -along.x) / length;
    physics::BoxDef box;
    // Half a thickness, 0.1, below the chord, so that the box's top face lies on it and not its
    // middle.
    const glm::vec2 center = 0.5f * (a + b) + down * (0.5f * kSurfaceThickness);
    box.center = glm::vec3(center, 0.0f);
    box.halfExtents = glm::vec3(0.5f * length + 0.5f * settings.radius, 0.5f * kSurfaceThickness, 1.0f);
    box.rotation = glm::angleAxis(std::atan2(along.y, along.x), glm::vec3(0.0f, 0.0f, 1.0f));
    world.CreateBox(box);
  }
  for (const float side : {-1.0f, 1.0f}) {
    physics::BoxDef wall;
    const float inner = side < 0.0f ? settings.left : settings.right;
    // Moved out by the half width, so the inner face stands at the limit: with right at 2.8 the
    // centre is at 3.3.
    wall.center = glm::vec3(inner + side * kWallHalfWidth, 0.0f, 0.0f);
    wall.halfExtents = glm::vec3(kWallHalfWidth, kWallHalfHeight, 1.0f);
    world.CreateBox(wall);
  }
}

}  // namespace

std::vector<glm::vec3> SettlePile(const PileSettings& settings, const SurfaceHeight& surface) {
  physics::World world;
  AddSurface(world, settings, surface);
  std::mt19937 random(settings.seed);
  // Centres start at least a radius from the walls: with the defaults x runs from -2.715 to 2.715.
  std::uniform_real_distribution<float> across(settings.left + settings.radius, settings.right - settings.radius);
  std::uniform_real_distribution<float> drop(0.0f, kDropHeight);
  std::uniform_real_distribution<float> depth(-settings.depthJitter, settings.depthJitter);
  std::vector<physics::SphereId> balls;
  balls.reserve(static_cast<std::size_t>(std::max(settings.count, 0)));
  for (int i = 0; i < settings.count; ++i) {
    physics::SphereDef ball;
    const float x = across(random);
    ball.position = glm::vec3(x, surface(x) + settings.radius + drop(random), depth(random));
    ball.radius = settings.radius;
    ball.freezePosition.z = true;  // each keeps its depth, as the game's balls keep theirs
    balls.push_back(world.CreateSphere(ball));
  }
  // About 360 steps for the default 6 seconds; at zero or less the balls stay where they started.
  for (float t = 0.0f; t < settings.seconds; t += kStep) world.Step(kStep);
  std::vector<glm::vec3> positions;
  positions.reserve(balls.size());
  for (const physics::SphereId ball : balls) positions.push_back(world.Position(ball));
  return positions;
}

}  // namespace gfx::preview
