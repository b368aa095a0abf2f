// The replay of a session: its size per hour of play and what recording it costs. Plays an hour
// (the first argument sets the hours) headless in two ways: the player bot (taps five times a
// second, presses the shop's buttons, sells, buys) and a finger tapping three times a second
// where it likes (every press at a new point), each with the session recorder on. Goals: under
// 100 KB per hour, and recording under 1 % of a 60 Hz frame (16.7 ms), on average and on the
// step that takes a fingerprint.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench_timing.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/headless/headless_host.h"
#include "program/bots/bot.h"
#include "program/game_controls.h"
#include "program/scene_registry.h"
#include "program/session/session_recorder.h"
#include "scenes/game_engine_settings.h"
#include "services/sdk_setup.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Thread CPU time: a step the machine took away from us for a while does not count as ours. (The
// clock's own cost, a few tenths of a microsecond, counts: the figures err high.)
double NowMicros() { return bench::ThreadCpuMs() * 1000.0; }

// A finger that taps the play area three times a second, anywhere across its middle.
class ScatteredFinger : public program::Bot {
 public:
  void BeforeTick(engine::Engine& engine, std::uint64_t) override {
    const double now = engine.GetTime().GameSeconds();
    if (now < next_) return;
    next_ = now + 1.0 / 3.0;
    const glm::vec2 screen = engine.ScreenSize();
    std::uniform_real_distribution<float> x(0.1f * screen.x, 0.9f * screen.x), y(0.3f * screen.y, 0.8f * screen.y);
    const glm::vec2 point{x(random_), y(random_)};
    engine.Touch().QueuePress(glm::round(point * 4.0f) / 4.0f);  // as a host rounds a finger's press
  }

 private:
  std::mt19937 random_{7};
  double next_ = 0.0;
};

// Forwards the engine's inputs to the recorder, timing it.
class TimedInputs : public engine::InputListener {
 public:
  explicit TimedInputs(program::SessionRecorder& recorder) : recorder_(recorder) {}
  void Pressed(std::uint64_t step, glm::vec2 point) override {
    const double start = NowMicros();
    recorder_.Pressed(step, point);
    spent += NowMicros() - start;
    ++presses;
  }
  void ScreenSized(std::uint64_t step, glm::vec2 size) override { recorder_.ScreenSized(step, size); }
  double spent = 0.0;
  std::uint64_t presses = 0;

 private:
  program::SessionRecorder& recorder_;
};

void Play(const char* name, std::unique_ptr<program::Bot> bot, int hours) {
  engine::Engine engine(scenes::GameEngineSettings({}, true));
  ConfigureSdks({}, {}, true);
  program::RegisterScenes(engine);
  const program::ReplayStart start = program::SessionStart(engine, program::kHeadlessSession, true, {}, {});
  engine.LoadSceneNow(program::kFirstScene);
  program::SessionRecorder recorder(engine, start);
  TimedInputs inputs(recorder);
  engine.SetInputListener(&inputs);
  double afterStepSpent = 0.0;
  double worstStepMicros = 0.0;
  std::uint64_t checkpoints = 0;
  host::HostHooks hooks;
  hooks.beforeStep = [&](std::uint64_t step) { bot->BeforeTick(engine, step); };
  hooks.afterStep = [&](std::uint64_t) {
    const double pressesBefore = inputs.spent;
    const double begin = NowMicros();
    recorder.AfterStep();
    const double spent = NowMicros() - begin;
    afterStepSpent += spent;
    if (engine.GetTime().FrameCount() % start.checkpointEvery == 0) ++checkpoints;
    worstStepMicros = std::max(worstStepMicros, spent + (inputs.spent - pressesBefore));
  };
  host::HeadlessHost host(engine, std::move(hooks));
  const std::uint64_t steps = program::StepsIn(3600.0 * hours, engine.GetTime().FixedStep());
  host.StopAfterSteps(steps);
  host.Run();
  const std::size_t bytes = recorder.Bytes().size();
  const double meanMicros = (afterStepSpent + inputs.spent) / static_cast<double>(steps);
  std::printf("%-9s %5d %8llu %11llu %9.1f %9.1f %12.3f %11.1f %14.4f %10.4f %14.3f\n", name, hours,
              static_cast<unsigned long long>(inputs.presses), static_cast<unsigned long long>(checkpoints),
              static_cast<double>(bytes) / 1024.0, static_cast<double>(bytes) / 1024.0 / hours, meanMicros,
              worstStepMicros, 100.0 * meanMicros / 1000.0 / kFrameMs, 100.0 * worstStepMicros / 1000.0 / kFrameMs,
              host.Ticks().PercentileMs(0.5) * 1000.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  engine::Log::SetStderr(false);
  const engine::LogCapture log;
  std::printf("profile   hours  presses  checkpoints  replay KB  KB/hour  record us/step  worst step us  "
              "%% frame (mean)  %% (worst)  game step us p50\n");
  Play("player", program::MakeBot("player"), hours);
  Play("scattered", std::make_unique<ScatteredFinger>(), hours);
  return 0;
}
