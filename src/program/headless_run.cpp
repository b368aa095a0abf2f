#include "program/headless_run.h"

#include <csignal>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_hash.h"
#include "host/headless/headless_host.h"
#include "program/bots/bot.h"
#include "program/game_report.h"
#include "program/program_options.h"
#include "program/run_report.h"

namespace program {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

}  // namespace

void RequestStop() { stopRequested = 1; }

int RunHeadless(const Options& options, engine::Engine& engine) {
  host::HeadlessSettings settings;
  settings.fixedStep = options.fixedStep;
  // Without --seconds the run goes on until interrupted.
  settings.seconds = options.seconds.value_or(1e12);
  settings.shouldStop = [] { return stopRequested != 0; };
  std::unique_ptr<Bot> bot = options.bot.empty() ? nullptr : MakeBot(options.bot);
  if (bot) settings.beforeTick = [&](std::uint64_t frame) { bot->BeforeTick(engine, frame); };
  GameWatch watch;
  settings.afterTick = [&](std::uint64_t) { watch.AfterTick(engine); };
  const host::TickStats stats = host::RunHeadless(engine, settings);
  engine.Prefs().Flush();
  if (options.report.empty()) return 0;
  nlohmann::json report = BaseReport(stats, engine::Log::Counts(), engine::HashSceneState(engine.GetScene()));
  watch.AddTo(report, engine);
  return WriteReport(options.report, report) ? 0 : 1;
}

}  // namespace program
