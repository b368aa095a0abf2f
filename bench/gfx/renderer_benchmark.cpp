// Renderer cost at the ball cap: about 520 balls, 4 ropes, trails, a tear burst, labels and
// the shop interface, at 540x960 on whatever GL ES 3 the offscreen driver gives (llvmpipe in
// CI). Counters: draw calls per frame and render_ms, the wall time spent inside Render
// (the CPU column is that thread's CPU time; on llvmpipe it includes vertex processing).
//   gfx_benchmark --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gfx/renderer.h"
#include "gfx/rope_mesh_builder.h"
#include "host/sdl/sdl_gl_context.h"
#include "preview_frame.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Gpu {
  std::unique_ptr<host::SdlGlContext> context;
  gfx::Renderer renderer;
  std::string error;
};

Gpu& SharedGpu() {
  static Gpu* gpu = [] {
    auto* made = new Gpu;
    host::PreferOffscreenVideo();
    made->context = host::SdlGlContext::Create(
        {.width = kWidth, .height = kHeight, .title = "Ropefall benchmark", .vsync = false},
        made->error);
    if (made->context && !made->renderer.Init()) made->error = "renderer failed to start";
    return made;
  }();
  return *gpu;
}

gfx::FrameDesc BallCapFrame() {
  gfx::preview::PreviewSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.ropeCount = 4;
  settings.ballCount = 514;
  settings.fallingBalls = 6;
  gfx::FrameDesc frame = gfx::preview::BuildPreviewFrame(settings);
  gfx::BurstDesc burst;
  burst.origin = glm::vec3(0.5f, -1.0f, 0.0f);
  burst.ageSeconds = 0.2f;
  frame.bursts.push_back(burst);
  return frame;
}

// waitForGpu: include the GPU's (on llvmpipe: the CPU rasteriser's) work in the time.
void RenderBallCap(benchmark::State& state, bool waitForGpu) {
  Gpu& gpu = SharedGpu();
  if (!gpu.context || !gpu.renderer.Ready()) {
    state.SkipWithError(("no GL ES 3 context: " + gpu.error).c_str());
    return;
  }
  const gfx::FrameDesc frame = BallCapFrame();
  double renderMilliseconds = 0.0;
  int drawCalls = 0;
  for (auto _ : state) {
    gpu.renderer.Render(frame, kWidth, kHeight);
    if (waitForGpu) gpu.renderer.WaitForGpu();
    renderMilliseconds += gpu.renderer.LastFrameStats().cpuMilliseconds;
    drawCalls = gpu.renderer.LastFrameStats().drawCalls;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = drawCalls;
  state.counters["render_ms"] = frames > 0.0 ? renderMilliseconds / frames : 0.0;
  state.counters["balls"] = static_cast<double>(frame.balls.size());
  state.counters["ropes"] = static_cast<double>(frame.ropes.size());
}

void BM_RenderBallCapSubmit(benchmark::State& state) { RenderBallCap(state, false); }
void BM_RenderBallCapFinished(benchmark::State& state) { RenderBallCap(state, true); }

// The ropes' tube vertices alone (our geometry building, no GL), the largest part of it.
void BM_BuildRopeTubes(benchmark::State& state) {
  const gfx::FrameDesc frame = BallCapFrame();
  gfx::RopeMeshBuilder builder;
  for (auto _ : state) {
    builder.Build(frame.ropes);
    benchmark::DoNotOptimize(builder.Mesh().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(builder.Mesh().vertices.size());
}

BENCHMARK(BM_RenderBallCapSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRopeTubes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderBallCapFinished)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
