// A game left idle for hours (default 10 simulated hours; the first argument sets them), reported
// hour by hour: the tick's CPU time (median and 99th percentile of that hour), live balls, scene
// objects, rope actors, resident memory and balls at a position that is not a number. Goal: every
// column flat once the stream has reached its ceiling, and no such balls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "program/scene_registry.h"
#include "rope/scene/solver_component.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFramesPerHour = 60 * 60 * 60;

// Resident memory, from the page counts the kernel reports.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0.0;
  double resident = 0.0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  engine::Log::SetStderr(false);
  const engine::LogCapture log;
  engine::Engine engine;
  program::RegisterScenes(engine);
  engine.LoadSceneNow(program::kFirstScene);
  std::printf("hour  tick p50 ms  tick p99 ms  live balls  objects  ropes  RSS MB  balls not finite\n");
  std::vector<double> tickMs(kFramesPerHour);
  for (int hour = 1; hour <= hours; ++hour) {
    for (double& ms : tickMs) {
      const double start = bench::ThreadCpuMs();
      engine.Tick(kStep);
      ms = bench::ThreadCpuMs() - start;
    }
    engine::Scene& scene = engine.GetScene();
    const BallSpawner* spawner = scene.FindFirst<BallSpawner>();
    const rope::SolverComponent* solver = scene.FindFirst<rope::SolverComponent>();
    int notFinite = 0;
    for (const Ball* ball : scene.FindAll<Ball>()) {
      const glm::vec3 at = ball->transform().Position();
      notFinite += std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) ? 0 : 1;
    }
    std::printf("%4d  %11.3f  %11.3f  %10d  %7zu  %5zu  %6.1f  %16d\n", hour, bench::Percentile(tickMs, 0.5),
                bench::Percentile(tickMs, 0.99), spawner ? spawner->LiveBallCount() : -1, scene.ObjectCount(),
                solver ? solver->Actors().size() : 0, ResidentMb(), notFinite);
    std::fflush(stdout);
  }
  const engine::LogCounts counts = engine::Log::Counts();
  std::printf("log: %llu warnings, %llu errors\n", static_cast<unsigned long long>(counts.warnings),
              static_cast<unsigned long long>(counts.errors));
  for (const engine::LogCapture::Line& line : log.Lines())
    if (line.level != engine::LogLevel::Info) std::printf("  %s\n", line.text.c_str());
  return 0;
}
