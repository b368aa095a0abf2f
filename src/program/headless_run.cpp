/*
 * Drives the engine through a headless host at a fixed step, with an optional bot acting before
 * each tick, then flushes the stored preferences and writes a report if a path was given. The
 * hooks capture locals by reference, so the bot, the watch and the simulated time must stay in
 * scope while the host runs.
 */
#include "program/headless_run.h"

#include <cmath>
#include <cstdio>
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

int RunHeadless(const Options& options, engine::Engine& engine) {
  std::unique_ptr<Bot> bot = options.bot.empty() ? nullptr : MakeBot(options.bot);
  GameWatch watch;
  host::HostHooks hooks;
  if (bot) hooks.beforeTick = [&](std::uint64_t frame) { bot->BeforeTick(engine, frame); };
  const auto step = static_cast<double>(options.fixedStep);
  double simulated = 0.0;
  hooks.afterFrame = [&](std::uint64_t) {
    simulated += step;
    watch.AfterTick(engine);
  };
  host::HeadlessHost host(engine, step, std::move(hooks));
  // Without --seconds the run goes on until interrupted (Run(0) has no frame limit).
  const std::uint64_t frames =
      options.seconds ? static_cast<std::uint64_t>(std::llround(*options.seconds / step)) : 0;
  // A requested time under half a step rounds to 0 frames, which Run would take as no limit, so
  // that case skips the run.
  if (!options.seconds || frames > 0) host.Run(frames);
  engine.Prefs().Flush();
  if (options.report.empty()) return 0;
  nlohmann::json report = BaseReport(host.FrameCount(), simulated, host.Ticks(), engine::Log::Counts(),
                                     engine::HashSceneState(engine.GetScene()));
  watch.AddTo(report, engine);
  if (const std::string problem = WriteReport(options.report, report); !problem.empty()) {
    std::fprintf(stderr, "ropefall: cannot write the report %s: %s\n", options.report.c_str(), problem.c_str());
    return 2;
  }
  return 0;
}

}  // namespace program
