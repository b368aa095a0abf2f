// Step-time figures of the shared scenes; run in Release:
//   bench_physics            all scenes, last line "cap ratio ours/box2d: R"
//   bench_physics --soak S   also S simulated seconds of the cap pile with tears (S = 600: ten minutes)
//   bench_physics --only ropes|scale|stream|rest|drop|cap   one scene (cap prints the ratio)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "box2d_scene.h"
#include "rope/testing/fast_drop.h"
#include "rope/testing/pile_rest.h"
#include "rope/testing/scene_desc.h"
#include "rope/testing/sim_scene.h"
#include "rope/testing/stream_driver.h"
#include "step_stats.h"

namespace {

using rope::testing::SceneDesc;
using rope::testing::SimScene;
using rope::testing::StreamDriver;
using rope::testing::StreamSettings;

constexpr int kMeasuredSteps = 600;  // ten simulated seconds at 1/60 s

// Per-body cost from the median step: on a shared machine one load spike moves the mean.
void PrintStats(const char* name, const StepStats& stats, double bodySubsteps, float strain) {
  std::printf("%-14s median %8.1f us  mean %8.1f us  p99 %8.1f us  max %8.1f us  %6.1f ns/body-substep  "
              "top strain %.5f %%\n",
              name, stats.MedianNs() / 1e3, stats.MeanNs() / 1e3, stats.PercentileNs(0.99) / 1e3, stats.MaxNs() / 1e3,
              stats.MedianNs() / bodySubsteps, 100.0 * static_cast<double>(strain));
}

float TopStrain(const SimScene& scene) {
  return scene.Ropes().empty() ? 0.0f : scene.Ropes().front().actor->MaxElementStrain();
}

// Balls under the top rope's lowest particle or past a wall: through the stack or out of the shaft.
constexpr float kWallX = rope::testing::ShaftLayout::kWallInnerX;
int BallsThroughTopRope(const SimScene& scene) {
  float y = 0.0f;
  for (const int particle : scene.Ropes().front().actor->SolverIndices()) {
    y = std::min(y, scene.GetSolver().Positions()[static_cast<std::size_t>(particle)].y);
  }
  int outside = 0;
  for (const physics::SphereId ball : scene.Balls()) {
    const glm::vec3 p = scene.World().Position(ball);
    outside += p.y < y || std::fabs(p.x) > kWallX ? 1 : 0;
  }
  return outside;
}

// Ours and the Box2D peer in alternating rounds, so load from elsewhere on the machine weighs
// on both alike and the ratio stays fair; the ratio is of the medians. The two do not hold the
// same state, which is printed beside the ratio: Box2D's ropes stretch and let balls through.
double MeasureCapRatio() {
  const SceneDesc desc = rope::testing::CapScene();
  SimScene ours(desc);
  Box2dScene peer(desc);
  ours.Steps(desc.settleSteps);
  for (int i = 0; i < desc.settleSteps; ++i) {
    peer.Step();
  }
  StepStats oursStats;
  StepStats peerStats;
  float oursStrain = 0.0f;
  float peerStrain = 0.0f;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kMeasuredSteps / kRounds; ++i) {
      oursStats.Time([&] { ours.Step(); });
      oursStrain = std::max(oursStrain, TopStrain(ours));
    }
    for (int i = 0; i < kMeasuredSteps / kRounds; ++i) {
      peerStats.Time([&] { peer.Step(); });
      peerStrain = std::max(peerStrain, peer.TopRopeStrain());
    }
  }
  PrintStats("cap", oursStats, static_cast<double>(ours.BodyCount()) * desc.substeps, oursStrain);
  // Box2D's "substeps" are its velocity iterations.
  PrintStats("cap box2d", peerStats, static_cast<double>(peer.BodyCount()) * Box2dScene::kVelocityIterations,
             peerStrain);
  std::printf("cap states     not the same: top-rope strain %.5f %% ours, %.1f %% Box2D; balls through the top rope "
              "or out of the shaft %d ours, %d Box2D, of %zu: Box2D's time is for another, stretched stack\n",
              100.0 * static_cast<double>(oursStrain), 100.0 * static_cast<double>(peerStrain),
              BallsThroughTopRope(ours), peer.BallsThroughTopRope(kWallX), desc.balls.size());
  return oursStats.MedianNs() / peerStats.MedianNs();
}

void PrintSpikes(const char* name, const StepStats& stats) {
  std::printf("%-14s p99/mean %.2f (goal <= 1.5), max/mean %.2f (goal <= 2)\n", name,
              stats.PercentileNs(0.99) / stats.MeanNs(), stats.MaxNs() / stats.MeanNs());
}

struct StreamRun {
  StepStats stats;
  std::size_t bodySubsteps = 0;  // bodies times substeps of a step, at the end
  int tears = 0;
  float intactStrain = 0.0f;  // largest over every step: ropes still whole, torn halves
  float tornStrain = 0.0f;
};

StreamRun RunStream() {
  SimScene scene(rope::testing::StreamScene());
  StreamDriver driver(scene, StreamSettings{});
  constexpr float kWarmUpSeconds = 40.0f;  // reach the cap and a few tears first
  while (driver.Time() < kWarmUpSeconds) {
    driver.Step();
  }
  const int tearsBefore = driver.TearCount();
  StreamRun run;
  constexpr int kStreamSteps = 3600;  // one simulated minute of tears
  for (int i = 0; i < kStreamSteps; ++i) {
    run.stats.Time([&] { driver.Step(); });
    for (const SimScene::Rope& rope : scene.Ropes()) {
      const bool intact = rope.actor->Elements().size() == rope.actor->Blueprint().Elements().size();
      float& strain = intact ? run.intactStrain : run.tornStrain;
      strain = std::max(strain, rope.actor->MaxElementStrain());
    }
  }
  run.bodySubsteps = scene.BodyCount() * static_cast<std::size_t>(scene.World().Substeps());
  run.tears = driver.TearCount() - tearsBefore;
  return run;
}

// The stream kStreamRuns times (runs are bit-identical), one after the other. The timings are
// the first run's; the spike ratios come both from it and with each step at the fastest of its
// timings ("min of runs"): a spike of our own work (a tear, the spatial hash growing, a pile
// landing) shows in every run at the same step, while the machine's other load (the OS
// interrupting us, a busy neighbour core for a while) lands on different steps of each.
void MeasureStream() {
  constexpr int kStreamRuns = 3;  // "min of 3" below
  const StreamRun first = RunStream();
  StepStats steady = first.stats;
  for (int run = 1; run < kStreamRuns; ++run) {
    steady = StepStats::FasterOfEach(steady, RunStream().stats);
  }
  PrintStats("stream", first.stats, static_cast<double>(first.bodySubsteps), first.intactStrain);
  std::printf("stream         largest strain of a torn half in its last half second: %.4f %%\n",
              100.0 * static_cast<double>(first.tornStrain));
  std::printf("stream         %d tears measured\n", first.tears);
  PrintSpikes("stream min of 3", steady);
  PrintSpikes("stream 1 run", first.stats);
}

void MeasureRopes(int substeps) {
  const SceneDesc desc = rope::testing::RopesScene(substeps);
  SimScene scene(desc);
  scene.Steps(desc.settleSteps);
  StepStats stats;
  for (int i = 0; i < kMeasuredSteps; ++i) {
    stats.Time([&] { scene.Step(); });
  }
  const std::string name = "ropes x" + std::to_string(substeps);
  PrintStats(name.c_str(), stats, static_cast<double>(scene.BodyCount()) * substeps, TopStrain(scene));
}

void MeasureScale() {
  double perBallAt1000 = 0.0;
  for (const int balls : {1000, 2000, 5000, 10000}) {
    const SceneDesc desc = rope::testing::ScaleScene(balls);
    SimScene scene(desc);
    scene.Steps(desc.settleSteps);
    StepStats stats;
    constexpr int kScaleSteps = 240;
    for (int i = 0; i < kScaleSteps; ++i) {
      stats.Time([&] { scene.Step(); });
    }
    const double perBall = stats.MedianNs() / balls;
    if (balls == 1000) {
      perBallAt1000 = perBall;
    }
    const std::string name = "scale " + std::to_string(balls);
    PrintStats(name.c_str(), stats, static_cast<double>(scene.BodyCount()) * desc.substeps, 0.0f);
    std::printf("scale %-8d %.1f ns per ball-step (goal at 10000 <= 120), %.2f x the cost per ball at 1000 (goal <= 1.1)\n",
                balls, perBall, perBall / perBallAt1000);
  }
}

// The cap pile dropped on the top rope and on a floor: the share of balls still moving 30 s
// after the pile formed.
void MeasureRest() {
  constexpr float kSecondsAfter = 30.0f;
  const struct {
    const char* name;
    rope::testing::SceneDesc desc;
  } piles[] = {{"on the rope", rope::testing::CapScene()}, {"on a floor", rope::testing::FloorPileScene()}};
  for (const auto& pile : piles) {
    const rope::testing::PileRest rest = rope::testing::MeasurePileRest(pile.desc, kSecondsAfter);
    std::printf("rest %-11s formed after %.1f s; %.0f s later %.1f %% of the balls move faster than 1 cm/s (goal <= 5)\n",
                pile.name, static_cast<double>(rest.formedAt), static_cast<double>(kSecondsAfter),
                100.0 * static_cast<double>(rest.movingShare));
  }
}

// Balls fired straight down onto the empty stack at the game's fast launch and at the speed cap.
void MeasureFastDrop() {
  for (const float speed : {rope::testing::ShaftLayout::kFastLaunchSpeed, physics::WorldDef{}.maxSpeed}) {
    rope::testing::FastDropSettings settings;
    settings.speed = speed;
    const rope::testing::FastDropResult result = rope::testing::RunFastDrop(settings);
    std::printf("drop %2.0f m/s   %d of %d balls passed the top rope (goal 0), all finite %s\n",
                static_cast<double>(speed), result.passed, result.counted, result.allFinite ? "yes" : "NO");
  }
}

// The cap pile on the four ropes under the stream, with a tear every few seconds.
void Soak(float seconds) {
  SimScene scene(rope::testing::CapScene());
  StreamDriver driver(scene, StreamSettings{});
  float fastest = 0.0f;
  while (driver.Time() < seconds) {
    driver.Step();
    for (const physics::SphereId ball : scene.Balls()) {
      fastest = std::max(fastest, std::sqrt(glm::dot(scene.World().Velocity(ball), scene.World().Velocity(ball))));
    }
  }
  std::printf("soak %.0f s: %d tears, %zu balls, all finite %s, non-finite resets %llu, fastest ball %.1f units/s\n",
              static_cast<double>(seconds), driver.TearCount(), scene.Balls().size(),
              scene.AllFinite() ? "yes" : "NO",
              static_cast<unsigned long long>(scene.World().NonFiniteRepairs() + scene.GetSolver().NonFiniteRepairs()),
              static_cast<double>(fastest));
}

}  // namespace

int main(int argc, char** argv) {
  std::string only;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--soak") == 0) {
      Soak(std::strtof(argv[i + 1], nullptr));
    } else if (std::strcmp(argv[i], "--only") == 0) {
      only = argv[i + 1];
    }
  }
  const auto wanted = [&only](const char* scene) { return only.empty() || only == scene; };
  if (wanted("ropes")) {
    MeasureRopes(8);
    MeasureRopes(16);
  }
  if (wanted("scale")) {
    MeasureScale();
  }
  if (wanted("stream")) {
    MeasureStream();
  }
  if (wanted("rest")) {
    MeasureRest();
  }
  if (wanted("drop")) {
    MeasureFastDrop();
  }
  if (wanted("cap")) {
    std::printf("cap ratio ours/box2d: %.3f (medians; goal <= 0.10; see the states above)\n", MeasureCapRatio());
  }
  return 0;
}
