#include "program/headless_run.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_hash.h"
#include "host/headless/headless_host.h"
#include "program/bots/bot.h"
#include "program/game_report.h"
#include "program/program_options.h"
#include "program/replay_verdict.h"
#include "program/run_plan.h"
#include "program/run_report.h"
#include "program/session/replay_player.h"
#include "program/session/session_keeper.h"

namespace program {

int RunHeadless(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  std::unique_ptr<Bot> bot = options.bot.empty() ? nullptr : MakeBot(options.bot);
  std::optional<SessionKeeper> keeper;
  if (!options.record.empty()) keeper.emplace(engine, plan.start, RecordOnly(options.record));
  std::optional<ReplayPlayer> player;
  if (plan.replay)
    player.emplace(*plan.replay, plan.replayLastStep, [&] { keeper ? keeper->Sold() : void(); },
                   [&](std::uint64_t steps) { keeper ? keeper->Away(steps) : void(); });
  GameWatch watch;
  host::HeadlessHost* live = nullptr;
  host::HostHooks hooks;
  // A replay plays its steps; a bot, if any, plays on after them.
  const auto replaying = [&] { return player && engine.GetTime().FrameCount() < player->LastStep(); };
  hooks.beforeStep = [&](std::uint64_t step) {
    if (replaying()) {
      player->BeforeStep(engine);
    } else if (bot) {
      bot->BeforeTick(engine, step);
    }
  };
  hooks.afterStep = [&](std::uint64_t) {
    watch.AfterTick(engine);
    if (keeper) keeper->AfterStep();
    if (player && !player->AfterStep(engine) && live) live->RequestStop();
  };
  host::HeadlessDisplay display;
  display.rate = options.displayRate.value_or(0.0);
  display.jitter = options.displayJitter;
  host::HeadlessHost host(engine, std::move(hooks), display);
  live = &host;
  // Without --seconds (and past a replay, with a bot) the run goes on until interrupted.
  if (player && !bot) {
    host.StopAfterSteps(player->LastStep());
  } else if (options.seconds) {
    host.StopAfterSteps(StepsIn(*options.seconds, engine.GetTime().FixedStep()));
  }
  host.Run();
  engine.Prefs().Flush();
  const int verdict = player ? ReplayVerdict(*player, engine) : 0;
  if (keeper) {
    if (const std::string problem = keeper->Finish(); !problem.empty()) {
      std::fprintf(stderr, "ropefall: cannot write the replay %s: %s\n", options.record.c_str(), problem.c_str());
      return 2;
    }
  }
  if (!options.report.empty()) {
    const double simulated = static_cast<double>(host.StepCount()) * static_cast<double>(engine.GetTime().FixedStep());
    nlohmann::json report = BaseReport(host.FrameCount(), host.StepCount(), simulated, host.Ticks(),
                                       engine::Log::Counts(), engine::HashSceneState(engine.GetScene()));
    watch.AddTo(report, engine);
    if (player) report["replay"] = ReplayFigures(*player);
    if (const std::string problem = WriteReport(options.report, report); !problem.empty()) {
      std::fprintf(stderr, "ropefall: cannot write the report %s: %s\n", options.report.c_str(), problem.c_str());
      return 2;
    }
  }
  return verdict;
}

}  // namespace program
