/*
 * Measures how many fast balls get through the rope stack. RunFastDrop settles the scene, then for
 * each volley places a row of balls, steps the scene, judges each ball against RopeHeightAt and
 * clears the row. One scene serves all volleys, so motion left in the ropes by one carries into
 * the next.
 */
#include "rope/testing/fast_drop.h"

#include <cmath>
#include <limits>
#include <vector>

#include "rope/testing/sim_scene.h"

namespace rope::testing {
namespace {

// Height of the top rope under x: the particle nearest x.
float RopeHeightAt(const SimScene& scene, float x) {
  const RopeActor& rope = *scene.Ropes().front().actor;
  const auto positions = scene.GetSolver().Positions();
  float nearest = 0.0f;
  float nearestDistance = std::numeric_limits<float>::max();
  for (const int index : rope.SolverIndices()) {
    const glm::vec3& p = positions[static_cast<std::size_t>(index)];
    if (std::fabs(p.x - x) < nearestDistance) {
      nearestDistance = std::fabs(p.x - x);
      nearest = p.y;
    }
  }
  return nearest;
}

}  // namespace

FastDropResult RunFastDrop(const FastDropSettings& settings) {
  SceneDesc desc = FastDropScene();
  // Taken before dt is replaced, so the ropes settle for the same simulated time, to the nearest
  // step, whatever the step size.
  const float settleSeconds = static_cast<float>(desc.settleSteps) * desc.dt;
  desc.dt = settings.dt;
  SimScene scene(desc);
  scene.Steps(static_cast<int>(std::lround(settleSeconds / desc.dt)));
  FastDropResult result;
  const float inner = ShaftLayout::kWallInnerX - ShaftLayout::kBallRadius;
  // With the defaults 2 * 3.08 / 20 = 0.308, wider than a ball's 0.24 diameter; each volley then
  // starts 0.0308 further along.
  const float spacing = 2.0f * inner / static_cast<float>(settings.ballsPerVolley);
  const int volleySteps = static_cast<int>(settings.volleySeconds / scene.Dt() + 0.5f);
  const float top = scene.Ropes().front().first->Target().y;
  for (int volley = 0; volley < settings.volleys; ++volley) {
    const float shift = spacing * static_cast<float>(volley) / static_cast<float>(settings.volleys);
    for (int k = 0; k < settings.ballsPerVolley; ++k) {
      const float x = -inner + shift + spacing * static_cast<float>(k);
      scene.AddBall(GameBall({x, top + settings.height, 0.0f}, {0.0f, -settings.speed, 0.0f}));
    }
    scene.Steps(volleySteps);
    result.allFinite = result.allFinite && scene.AllFinite();
    for (const physics::SphereId ball : scene.Balls()) {
      // A ball whose handle is no longer valid counts neither as passed nor as held.
      if (!scene.World().IsValid(ball)) {
        continue;
      }
      ++result.counted;
      const glm::vec3 at = scene.World().Position(ball);
      result.passed += at.y < RopeHeightAt(scene, at.x) ? 1 : 0;
    }
    while (!scene.Balls().empty()) {
      scene.RemoveBall(scene.Balls().size() - 1);
    }
  }
  return result;
}

}  // namespace rope::testing
