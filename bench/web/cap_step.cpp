// One step of the shared "cap" scene (the ball cap on four ropes), timed: built natively and for
// wasm so that bench/web/wasm_vs_native.py can hold the two against each other in one run.
// Prints one JSON line: the mean and median step in microseconds and the scene's state hash
// after the measured steps (the same on both, or the two builds simulate different games).
//   cap_step [steps]      (default 600: ten simulated seconds)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "step_stats.h"
#include "rope/testing/scene_desc.h"
#include "rope/testing/sim_scene.h"

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 600;
  if (steps <= 0) {
    std::fprintf(stderr, "cap_step: the number of steps must be positive\n");
    return 2;
  }
  const rope::testing::SceneDesc desc = rope::testing::CapScene();
  rope::testing::SimScene scene(desc);
  scene.Steps(desc.settleSteps);
  StepStats stats;
  for (int i = 0; i < steps; ++i) stats.Time([&] { scene.Step(); });
  std::printf("{\"steps\": %d, \"meanUs\": %.3f, \"p50Us\": %.3f, \"bodies\": %zu, \"stateHash\": \"%s\"}\n", steps,
              stats.MeanNs() / 1e3, stats.PercentileNs(0.5) / 1e3, scene.BodyCount(),
              std::to_string(scene.StateHash()).c_str());
  return 0;
}
