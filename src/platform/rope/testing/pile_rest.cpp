/*
 * Drops the balls of a scene, waits for them to speed up and slow down again, then measures what
 * share still moves after a further wait. CountFasterThan serves both phases, with a different
 * speed limit in each.
 */
#include "rope/testing/pile_rest.h"

#include <glm/geometric.hpp>

#include "rope/testing/sim_scene.h"

namespace rope::testing {
namespace {

// Balls faster than `speed`, as the world reports their velocities.
int CountFasterThan(const SimScene& scene, float speed) {
  int count = 0;
  for (const physics::SphereId ball : scene.Balls()) {
    const glm::vec3 velocity = scene.World().Velocity(ball);
    count += glm::dot(velocity, velocity) > speed * speed ? 1 : 0;
  }
  return count;
}

}  // namespace

PileRest MeasurePileRest(const SceneDesc& desc, float secondsAfter) {
  SimScene scene(desc);
  PileRest rest;
  const int longestLanding = static_cast<int>(PileRest::kLongestLanding / scene.Dt());
  bool falling = false;
  for (int step = 1; step <= longestLanding; ++step) {
    scene.Step();
    const bool anyFast = CountFasterThan(scene, PileRest::kLandedSpeed) > 0;
    // Balls dropped from rest start slow: at 9.81 and 60 steps a second they pass 1 unit per
    // second around step 7, so without this latch the pile would count as formed at step 1.
    falling = falling || anyFast;
    if (falling && !anyFast) {
      rest.formedAt = static_cast<float>(step) * scene.Dt();
      break;
    }
  }
  if (rest.formedAt < 0.0f || scene.Balls().empty()) {
    return rest;
  }
  scene.Steps(static_cast<int>(secondsAfter / scene.Dt() + 0.5f));
  rest.movingShare = static_cast<float>(CountFasterThan(scene, PileRest::kRestSpeed)) /
                     static_cast<float>(scene.Balls().size());
  return rest;
}

}  // namespace rope::testing
