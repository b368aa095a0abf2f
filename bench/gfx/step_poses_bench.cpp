// What drawing between two steps costs at the ball cap: the real game scene with 520 live balls,
// its frames built by the scene adapter at the present state and half-way between the last two
// steps (keeping the poses before a step, blending them in and putting them back). Per frame, in
// thread CPU time: keeping the poses, building at the present, building half-way. Goal: keeping
// and blending under 1 % of a 60 Hz frame (16.7 ms).
//   step_poses_bench [--frames N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "gameplay/ball_spawner.h"
#include "gfx/scene/scene_frame_builder.h"
#include "program/bots/bot.h"
#include "program/game_controls.h"
#include "program/scene_registry.h"
#include "scenes/scene_index.h"

namespace {

constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr int kBallCap = 520;  // the last ball kind's
constexpr int kMaxFillSteps = 60 * 600;

int MeasuredFrames(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) return std::max(1, std::atoi(argv[i + 1]));
  return 600;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  engine::Engine engine;
  engine.SetScreenSize(kScreen);
  program::RegisterScenes(engine);
  engine.Prefs().SetInt("BallMassId", vesk::game::kLastBallKind);
  engine.LoadSceneNow(scenes::kGameSceneIndex);
  auto tapper = program::MakeBot("tapper");
  const auto live = [&] {
    const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>();
    return spawner ? spawner->LiveBallCount() : 0;
  };
  for (int step = 0; step < kMaxFillSteps && live() < kBallCap; ++step) {
    tapper->BeforeTick(engine, static_cast<std::uint64_t>(step));
    engine.Step();
  }
  if (live() < kBallCap) {
    std::fprintf(stderr, "step_poses_bench: the ball cap was not reached\n");
    return 1;
  }
  gfx::SceneFrameBuilder builder({.uiPoses = program::GameUiPoses()});
  std::vector<double> keepMs, presentMs, betweenMs;
  const int frames = MeasuredFrames(argc, argv);
  for (int i = 0; i < frames; ++i) {
    double start = bench::ThreadCpuMs();
    builder.KeepPose(engine);
    keepMs.push_back(bench::ThreadCpuMs() - start);
    tapper->BeforeTick(engine, 0);
    engine.Step();
    start = bench::ThreadCpuMs();
    builder.Build(engine, kScreen, 1.0);
    presentMs.push_back(bench::ThreadCpuMs() - start);
    start = bench::ThreadCpuMs();
    builder.Build(engine, kScreen, 0.5);
    betweenMs.push_back(bench::ThreadCpuMs() - start);
  }
  const double keep = bench::Median(keepMs);
  const double present = bench::Median(presentMs);
  const double between = bench::Median(betweenMs);
  std::printf("%d live balls, %zu scene objects; median of %d frames, thread CPU:\n", live(),
              engine.GetScene().ObjectCount(), frames);
  std::printf("keeping the poses %.3f ms; the frame at the present %.3f ms, half-way %.3f ms\n", keep, present, between);
  const double added = keep + between - present;
  std::printf("drawing between two steps adds %.3f ms a frame: %.2f %% of a 60 Hz frame, %.0f %% of the adapter's time\n",
              added, 100.0 * added / (1000.0 / 60.0), present > 0.0 ? 100.0 * added / present : 0.0);
  return 0;
}
