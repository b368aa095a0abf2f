#pragma once

#include <cstdint>
#include <vector>

#include "rope/testing/sim_scene.h"

namespace rope::testing {

struct StreamSettings {
  float spawnRate = 20.0f;  // balls per second: the game's fast stream after a tap
  float launchSpeed = ShaftLayout::kFastLaunchSpeed;
  int ballCap = ShaftLayout::kBallCap;
  float tearInterval = 4.0f;  // seconds between tears of the top rope
  float removeDelay = 0.5f;   // a torn rope leaves the solver this long after its tear
  float spawnHeight = 4.0f;   // above the top intact rope
  std::uint32_t seed = 1;
};

// Plays the game's stream on a SimScene holding a rope stack: balls spawn fast from above the
// top intact rope up to the cap, the top rope tears at a random element away from its ends
// every tearInterval and leaves removeDelay later, and a new rope joins at the bottom. Balls
// that fall past the bottom rope are launched again from the top, so the pile stays at the cap.
class StreamDriver {
 public:
  StreamDriver(SimScene& scene, const StreamSettings& settings);

  void Step();
  int TearCount() const { return tearCount_; }
  float Time() const { return time_; }

 private:
  std::uint32_t NextRandom();
  float RandomBetween(float low, float high);
  float TopIntactRopeY() const;
  void SpawnOrRecycle();
  void TearTopRope();
  void RemoveDueRopes();
  physics::SphereDef LaunchedBall();

  SimScene& scene_;
  StreamSettings settings_;
  std::uint32_t random_;
  float time_ = 0.0f;
  float spawnDebt_ = 0.0f;  // balls owed to the spawn rate
  float nextTear_;
  int tearCount_ = 0;
  float bottomRopeY_;
  std::vector<float> removeAt_;  // per rope in scene order; < 0 while intact
};

}  // namespace rope::testing
