// The drawing cost of the real game scene at the ball cap: 520 live balls (the last ball kind's
// cap) after tapping, drawn at 540x960 offscreen on whatever GL ES 3 the offscreen driver gives
// (llvmpipe in CI). Per frame: draw calls, the scene adapter's time (building the frame), the
// renderer's CPU time (Render: geometry and GL submission, without waiting for the GPU) and, of
// that, our own geometry building (the rest is the GL driver, which on a software rasteriser does
// all the vertex work on this thread). The sums go as ratios to the simulation step (the physics
// world's fixed step measured on its own, in a run of steps after the frames, with no drawing between
// them) and to the 1/60 s frame budget. For comparison it also gives the step as it runs between
// frames, where the software rasteriser's drawing has left the caches cold, as it leaves them
// for the adapter.
// Goals: at most 40 draw calls, adapter and our building at most one simulation step.
//   gfx_scene_bench [--frames N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "gameplay/ball_spawner.h"
#include "gfx/renderer.h"
#include "gfx/scene/scene_frame_builder.h"
#include "host/sdl/sdl_gl_context.h"
#include "physics/scene/world_component.h"
#include "program/bots/bot.h"
#include "program/game_controls.h"
#include "program/scene_registry.h"
#include "scenes/scene_index.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kStep = 1.0 / 60.0;
constexpr int kLastBallKind = vesk::game::kLastBallKind;  // its cap is 520 live balls
constexpr int kBallCap = 520;
constexpr int kMaxFillFrames = 60 * 600;
constexpr int kDefaultMeasuredFrames = 600;

struct FrameCosts {
  std::vector<double> adapterMs, adapterCpuMs, renderWallMs, renderCpuMs, buildMs, stepMs, stepBetweenFramesMs;
  int drawCalls = 0;
  long long triangles = 0;
};

// Taps (with the last ball kind) until the cap of live balls is reached.
bool FillToTheCap(engine::Engine& engine) {
  auto tapper = program::MakeBot("tapper");
  for (int frame = 0; frame < kMaxFillFrames; ++frame) {
    tapper->BeforeTick(engine, static_cast<std::uint64_t>(frame));
    engine.Tick(kStep);
    const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>();
    if (spawner && spawner->LiveBallCount() >= kBallCap) return true;
  }
  return false;
}

int MeasuredFrames(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) return std::max(1, std::atoi(argv[i + 1]));
  return kDefaultMeasuredFrames;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  host::PreferOffscreenVideo();
  std::string error;
  auto context = host::SdlGlContext::Create({.width = kWidth, .height = kHeight, .title = "Ropefall bench", .vsync = false}, error);
  if (!context) {
    std::fprintf(stderr, "gfx_scene_bench: no GL ES 3 context: %s\n", error.c_str());
    return 1;
  }
  gfx::Renderer renderer;
  if (!renderer.Init()) return 1;

  engine::Engine engine;
  engine.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  program::RegisterScenes(engine);
  engine.Prefs().SetInt("BallMassId", kLastBallKind);
  engine.LoadSceneNow(scenes::kGameSceneIndex);
  if (!FillToTheCap(engine)) {
    std::fprintf(stderr, "gfx_scene_bench: the ball cap was not reached\n");
    return 1;
  }

  gfx::SceneFrameBuilder builder({.uiPoses = program::GameUiPoses()});
  FrameCosts costs;
  std::size_t balls = 0, ropes = 0, trails = 0;
  engine.SetRenderCallback([&] {
    double wall = bench::WallMs();
    double cpu = bench::ThreadCpuMs();
    const gfx::FrameDesc& frame = builder.Build(engine, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    costs.adapterMs.push_back(bench::WallMs() - wall);
    costs.adapterCpuMs.push_back(bench::ThreadCpuMs() - cpu);
    cpu = bench::ThreadCpuMs();
    wall = bench::WallMs();
    renderer.Render(frame, kWidth, kHeight);
    costs.renderWallMs.push_back(bench::WallMs() - wall);
    costs.renderCpuMs.push_back(bench::ThreadCpuMs() - cpu);
    costs.buildMs.push_back(renderer.LastFrameStats().buildMilliseconds);
    costs.drawCalls = std::max(costs.drawCalls, renderer.LastFrameStats().drawCalls);
    costs.triangles = renderer.LastFrameStats().triangles;
    balls = frame.balls.size();
    ropes = frame.ropes.size();
    trails = frame.trails.size();
    context->SwapBuffers();
  });
  const int frames = MeasuredFrames(argc, argv);
  physics::WorldComponent* world = engine.GetScene().FindFirst<physics::WorldComponent>();
  for (int i = 0; i < frames; ++i) {
    engine.Tick(kStep);
    const double start = bench::WallMs();
    world->FixedStep(static_cast<float>(kStep));
    costs.stepBetweenFramesMs.push_back(bench::WallMs() - start);
  }
  engine.SetRenderCallback({});
  // The same pile, stepped on its own.
  for (int i = 0; i < frames; ++i) {
    const double start = bench::WallMs();
    world->FixedStep(static_cast<float>(kStep));
    costs.stepMs.push_back(bench::WallMs() - start);
  }

  const double adapter = bench::Median(costs.adapterMs);
  const double adapterCpu = bench::Median(costs.adapterCpuMs);
  const double renderWall = bench::Median(costs.renderWallMs);
  const double renderCpu = bench::Median(costs.renderCpuMs);
  const double build = bench::Median(costs.buildMs);
  const double step = bench::Median(costs.stepMs);
  const double stepBetweenFrames = bench::Median(costs.stepBetweenFramesMs);
  const double budget = kStep * 1e3;
  std::printf("scene: %zu balls, %zu rope tubes, %zu trails; video driver %s, %s\n", balls, ropes, trails,
              context->VideoDriver().c_str(), renderer.ContextDescription().c_str());
  std::printf("draw calls per frame: %d (goal at most 40), %lld triangles\n", costs.drawCalls, costs.triangles);
  std::printf("median of %d frames: adapter %.3f ms wall (%.3f ms thread CPU), renderer %.3f ms wall (%.3f ms thread CPU)\n",
              frames, adapter, adapterCpu, renderWall, renderCpu);
  std::printf("of the renderer's time, our own geometry building: %.3f ms; the rest is the GL driver\n", build);
  std::printf("simulation step alone: %.3f ms (between frames, caches cold: %.3f ms)\n", step, stepBetweenFrames);
  const auto perStep = [step](double ms) { return step > 0.0 ? ms / step : 0.0; };
  std::printf("adapter + our building / simulation step: %.2f (goal at most 1; %.2f of the step between frames)\n",
              perStep(adapter + build), stepBetweenFrames > 0.0 ? (adapter + build) / stepBetweenFrames : 0.0);
  std::printf("adapter + renderer with driver (wall) / simulation step: %.2f\n", perStep(adapter + renderWall));
  std::printf("adapter + renderer with driver (thread CPU) / simulation step: %.2f\n", perStep(adapterCpu + renderCpu));
  std::printf("adapter + renderer (wall) / 1/60 s frame: %.2f\n", (adapter + renderWall) / budget);
  return 0;
}
