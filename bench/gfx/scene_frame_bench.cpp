// The drawing cost of the real game scene at the ball cap: 520 live balls (the last ball kind's
// cap) after tapping, drawn at 540x960 offscreen on whatever GL ES 3 the offscreen driver gives
// (llvmpipe in CI). Per frame: draw calls, the scene adapter's time (building the frame), the
// renderer's CPU time (Render: geometry and GL submission, without waiting for the GPU) and, of
// that, our own geometry building (the rest is the GL driver, which on a software rasteriser does
// all the vertex work on this thread). Each frame alternates with one simulation step timed on its
// own, so load from elsewhere weighs on both alike; the sums go as ratios to that step and to the
// 1/60 s frame budget. Frames are counted apart at rest and while balls fall: the 60 frames after
// each tear, when every ball moves and leaves a trail.
// Goals: at most 40 draw calls, adapter and our building at most one simulation step, both ways.
//   gfx_scene_bench [--frames N] [--tears T]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/player_manager.h"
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
constexpr int kDefaultTears = 5;
constexpr int kFallingFrames = 60;  // after a tear: the pile falls to the next rope and lands

// The frames of one kind (at rest, or falling), each with the step timed beside it.
struct FrameCosts {
  std::vector<double> adapterMs, adapterCpuMs, renderWallMs, renderCpuMs, buildMs, stepMs;
  std::size_t trails = 0;  // the most drawn in one frame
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

int IntOption(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
  return fallback;
}

void PrintCosts(const char* kind, const FrameCosts& costs) {
  const double adapter = bench::Median(costs.adapterMs);
  const double adapterCpu = bench::Median(costs.adapterCpuMs);
  const double renderWall = bench::Median(costs.renderWallMs);
  const double renderCpu = bench::Median(costs.renderCpuMs);
  const double build = bench::Median(costs.buildMs);
  const double step = bench::Median(costs.stepMs);
  const double worst = bench::Percentile(costs.adapterMs, 0.9) + bench::Percentile(costs.buildMs, 0.9);
  const auto perStep = [step](double ms) { return step > 0.0 ? ms / step : 0.0; };
  std::printf("%s, median of %zu frames (up to %zu trails): adapter %.3f ms wall (%.3f ms thread CPU), our geometry "
              "building %.3f ms, renderer with the GL driver %.3f ms wall (%.3f ms thread CPU); simulation step "
              "beside them %.3f ms\n",
              kind, costs.adapterMs.size(), costs.trails, adapter, adapterCpu, build, renderWall, renderCpu, step);
  std::printf("%s: adapter + our building / simulation step: %.2f (goal at most 1; p90 frame %.2f)\n", kind,
              perStep(adapter + build), perStep(worst));
  std::printf("%s: adapter + renderer with driver / simulation step: %.2f wall, %.2f thread CPU; / 1/60 s frame: %.2f\n",
              kind, perStep(adapter + renderWall), perStep(adapterCpu + renderCpu),
              (adapter + renderWall) / (kStep * 1e3));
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
  FrameCosts resting, falling;
  FrameCosts* costs = &resting;
  int drawCalls = 0;
  long long triangles = 0;
  std::size_t balls = 0, ropes = 0;
  engine.SetRenderCallback([&] {
    double wall = bench::WallMs();
    double cpu = bench::ThreadCpuMs();
    const gfx::FrameDesc& frame = builder.Build(engine, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    costs->adapterMs.push_back(bench::WallMs() - wall);
    costs->adapterCpuMs.push_back(bench::ThreadCpuMs() - cpu);
    cpu = bench::ThreadCpuMs();
    wall = bench::WallMs();
    renderer.Render(frame, kWidth, kHeight);
    costs->renderWallMs.push_back(bench::WallMs() - wall);
    costs->renderCpuMs.push_back(bench::ThreadCpuMs() - cpu);
    costs->buildMs.push_back(renderer.LastFrameStats().buildMilliseconds);
    costs->trails = std::max(costs->trails, frame.trails.size());
    drawCalls = std::max(drawCalls, renderer.LastFrameStats().drawCalls);
    triangles = renderer.LastFrameStats().triangles;
    balls = frame.balls.size();
    ropes = frame.ropes.size();
    context->SwapBuffers();
  });
  const int restingFrames = IntOption(argc, argv, "--frames", kDefaultMeasuredFrames);
  const int tears = IntOption(argc, argv, "--tears", kDefaultTears);
  physics::WorldComponent* world = engine.GetScene().FindFirst<physics::WorldComponent>();
  vesk::game::PlayerManager* manager = engine.GetScene().FindFirst<vesk::game::PlayerManager>();
  if (!world || !manager) {
    std::fprintf(stderr, "gfx_scene_bench: the game scene lacks its physics world or play controller\n");
    return 1;
  }
  // At the cap the stream waits for a sale and the load stops growing, so the bench tears the top
  // rope itself, as the play controller does when its resistance runs out, once every
  // kTearEvery frames until it has its tears; a frame within kFallingFrames of one counts as falling.
  constexpr int kTearEvery = 4 * kFallingFrames;
  const std::int64_t tearsBefore = manager->TearCount();
  std::int64_t lastTears = tearsBefore;
  int sinceTear = kFallingFrames;
  for (int frame = 0; frame < kMaxFillFrames; ++frame) {
    const bool enough = static_cast<int>(resting.adapterMs.size()) >= restingFrames &&
                        static_cast<int>(manager->TearCount() - tearsBefore) >= tears &&
                        sinceTear >= kFallingFrames;
    if (enough) break;
    const bool tearsLeft = static_cast<int>(manager->TearCount() - tearsBefore) < tears;
    if (tearsLeft && frame % kTearEvery == kTearEvery - 1) manager->CheckCanRopeCanBeCut(true);
    costs = sinceTear < kFallingFrames ? &falling : &resting;
    const double start = bench::WallMs();
    world->FixedStep(static_cast<float>(kStep));
    costs->stepMs.push_back(bench::WallMs() - start);
    engine.Tick(kStep);
    ++sinceTear;
    if (manager->TearCount() != lastTears) {
      lastTears = manager->TearCount();
      sinceTear = 0;
    }
  }
  engine.SetRenderCallback({});

  std::printf("scene: %zu balls, %zu rope tubes; video driver %s, %s\n", balls, ropes, context->VideoDriver().c_str(),
              renderer.ContextDescription().c_str());
  std::printf("draw calls per frame: %d (goal at most 40), %lld triangles\n", drawCalls, triangles);
  std::printf("tears while measuring: %lld\n", static_cast<long long>(manager->TearCount() - tearsBefore));
  PrintCosts("at rest", resting);
  if (!falling.adapterMs.empty()) PrintCosts("falling", falling);
  return 0;
}
