// Cost of a whole headless frame of the game scene at the ball cap (game logic, routines,
// tweens and the simulation) against the simulation step alone. Goal: ratio below 1.2.
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "gameplay/ball_spawner.h"
#include "physics/scene/world_component.h"
#include "program/bots/bot.h"
#include "program/scene_registry.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMeasuredFrames = 1200;

}  // namespace

int main() {
  engine::Log::SetStderr(false);
  engine::Engine engine;
  program::RegisterScenes(engine);
  engine.LoadSceneNow(program::kFirstScene);
  auto tapper = program::MakeBot("tapper");
  // Tap until the stream is capped.
  for (int frame = 0; frame < 60 * 300; ++frame) {
    tapper->BeforeTick(engine, static_cast<std::uint64_t>(frame));
    engine.Tick(kStep);
    const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>();
    if (spawner && spawner->sellButtonAnimation) break;
  }
  const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>();
  physics::WorldComponent* world = engine.GetScene().FindFirst<physics::WorldComponent>();
  if (!spawner || !world) {
    std::fprintf(stderr, "the game scene lacks its ball spawner or physics world\n");
    return 1;
  }
  // Alternate whole frames and bare simulation steps so machine load hits both alike.
  std::vector<double> frameMs, stepMs;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    double start = bench::WallMs();
    engine.Tick(kStep);
    frameMs.push_back(bench::WallMs() - start);
    start = bench::WallMs();
    world->FixedStep(static_cast<float>(kStep));
    stepMs.push_back(bench::WallMs() - start);
  }
  const double frame = bench::Median(frameMs);
  const double step = bench::Median(stepMs);
  std::printf("live balls: %d\n", spawner->LiveBallCount());
  std::printf("whole frame: %.3f ms (median of %d)\n", frame, kMeasuredFrames);
  std::printf("simulation step alone: %.3f ms\n", step);
  std::printf("frame ratio game/simulation: %.2f\n", frame / step);
  return 0;
}
