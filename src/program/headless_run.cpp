#include "program/headless_run.h"

#include <memory>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_hash.h"
#include "host/headless/headless_host.h"
#include "program/bots/bot.h"
#include "program/event_recorder.h"
#include "program/game_report.h"
#include "program/game_start.h"
#include "program/output_files.h"
#include "program/program_options.h"
#include "program/replay_verdict.h"
#include "program/run_plan.h"
#include "program/run_report.h"
#include "program/run_tuning.h"
#include "program/session/replay_player.h"
#include "program/session/session_keeper.h"
#include "scenes/game_engine_settings.h"
#include "services/sdk_setup.h"

namespace program {
namespace {

// Seeds of a session's engine and bot and of the session plan, from the run's seed. The first
// session plays on the run's seed itself, and a later one as a new launch with its session seed
// (--seed) would: its bot's seed follows from the session seed alone.
std::uint32_t SessionSeed(std::uint32_t seed, int session) {
  return seed + static_cast<std::uint32_t>(session) * 0x9E3779B9u;
}
std::uint32_t BotSeed(std::uint32_t seed, int session) { return SessionSeed(seed, session) ^ 0x5BD1E995u; }
std::uint32_t PlanSeed(std::uint32_t seed) { return seed ^ 0x27D4EB2Fu; }

// How long each session plays and each break lasts, drawn from the plan's own generator.
class SessionPlan {
 public:
  SessionPlan(const ProfileSettings* settings, std::uint32_t seed) : settings_(settings), random_(seed) {}

  bool InSessions() const { return settings_ && settings_->sessionMaxSeconds > 0.0; }
  double NextSession() { return Draw(settings_->sessionMinSeconds, settings_->sessionMaxSeconds); }
  double NextBreak() { return Draw(settings_->breakMinSeconds, settings_->breakMaxSeconds); }

 private:
  double Draw(double min, double max) {
    return max > min ? min + (max - min) * static_cast<double>(random_.Value()) : min;
  }
  const ProfileSettings* settings_;
  engine::Random random_;
};

// The next session's start, as a new launch of the headless program on the save would make it.
std::unique_ptr<GameStart> StartAgain(const Options& options, const RunTuning& tuning,
                                      const std::filesystem::path& dataDir, std::uint32_t seed) {
  engine::EngineSettings settings = scenes::GameEngineSettings(dataDir, true);
  settings.seed = seed;
  settings.fixedStep = options.fixedStep;
  return std::make_unique<GameStart>(settings, tuning.scene,
                                     [&](engine::Engine&) { ConfigureSdks(options.sdk, dataDir, true); });
}

}  // namespace

int RunHeadless(const Options& options, std::unique_ptr<GameStart>& ioGame, const RunPlan& plan,
                const RunTuning& tuning, const std::filesystem::path& dataDir) {
  const Profile* profile = options.bot.empty() ? nullptr : tuning.FindProfile(options.bot);
  const ProfileSettings* settings = profile ? &profile->settings : nullptr;
  SessionPlan sessions(settings, PlanSeed(options.seed));
  std::optional<EventRecorder> events;
  if (!options.events.empty()) events.emplace(options.events);
  const double step = static_cast<double>(ioGame->Engine().GetTime().FixedStep());
  // Without --seconds (and past a replay, with a bot) the run goes on until interrupted.
  const std::uint64_t totalSteps = options.seconds ? StepsIn(*options.seconds, ioGame->Engine().GetTime().FixedStep()) : 0;
  std::uint64_t stepsDone = 0;
  std::uint64_t framesDone = 0;
  double breakBefore = 0.0;
  bool lostSave = false;
  GameWatch watch;
  host::TickTimes ticks;
  for (int session = 0;; ++session) {
    if (session > 0) {
      ioGame.reset();
      ForgetPreviousStart();
      ioGame = StartAgain(options, tuning, dataDir, SessionSeed(options.seed, session));
    }
    engine::Engine& engine = ioGame->Engine();
    // A recording and a replay are of one start: the casual profile's sessions are refused with them.
    std::optional<SessionKeeper> keeper;
    if (!options.record.empty()) keeper.emplace(engine, plan.start, RecordOnly(options.record));
    const auto sold = [&] { keeper ? keeper->Sold() : void(); };
    const auto away = [&](std::uint64_t steps) { keeper ? keeper->Away(steps) : void(); };
    std::unique_ptr<Bot> bot = plan.profileReplay ? MakeReplayBot(*plan.profileReplay, sold, away)
                               : settings         ? MakeBot(*settings, BotSeed(options.seed, session))
                                                  : nullptr;
    std::optional<ReplayPlayer> player;
    if (plan.replay) player.emplace(*plan.replay, plan.replayLastStep, sold, away);
    // The game's own seed: a replay's, else this session's.
    if (events) events->BeginSession(engine, static_cast<double>(stepsDone) * step, session, engine.Settings().seed,
                                     breakBefore);
    host::HeadlessHost* live = nullptr;
    host::HostHooks hooks;
    // A replay plays its steps; a bot, if any, plays on after them.
    const auto replaying = [&] { return player && engine.GetTime().FrameCount() < player->LastStep(); };
    hooks.beforeStep = [&](std::uint64_t at) {
      if (replaying()) {
        player->BeforeStep(engine);
      } else if (bot) {
        bot->BeforeTick(engine, at);
      }
    };
    hooks.afterStep = [&](std::uint64_t at) {
      watch.AfterTick(engine);
      if (keeper) keeper->AfterStep();
      if (player && !player->AfterStep(engine) && live) live->RequestStop();
      // The session's time away played steps of its own: its end comes before LastStep host steps.
      if (player && !bot && engine.GetTime().FrameCount() >= player->LastStep() && live) live->StopAfterSteps(at + 1);
    };
    host::HeadlessDisplay display;
    display.rate = options.displayRate.value_or(0.0);
    display.jitter = options.displayJitter;
    host::HeadlessHost host(engine, std::move(hooks), display);
    live = &host;
    std::optional<std::uint64_t> steps;
    if (player && !bot) {
      steps = player->LastStep();
    } else if (options.seconds) {
      steps = totalSteps - stepsDone;
    }
    if (sessions.InSessions()) {
      const std::uint64_t planned = std::max<std::uint64_t>(1, StepsIn(sessions.NextSession(), engine.GetTime().FixedStep()));
      steps = steps ? std::min(*steps, planned) : planned;
    }
    if (steps) host.StopAfterSteps(*steps);
    host.Run();
    engine.Prefs().Flush();
    stepsDone += host.StepCount();
    framesDone += host.FrameCount();
    ticks.Merge(host.Ticks());
    if (events) events->EndSession(engine, session);
    const bool last = !sessions.InSessions() || host::StopSignalled() || (totalSteps > 0 && stepsDone >= totalSteps);
    if (!last) {
      // The next session starts from the save: one that cannot be written loses this session's play.
      if (!KeepTheSave(engine.Prefs())) lostSave = true;
      breakBefore = sessions.NextBreak();
      engine::Log::Info("Session " + std::to_string(session + 1) + " ends; the game starts again from its save");
      continue;
    }
    const int verdict = player ? ReplayVerdict(*player, engine) : 0;
    if (!FinishOutput(keeper, "--record", options.record) ||
        !FinishOutput(events, "--events", options.events))
      return kUsageStatus;
    if (!options.report.empty()) {
      const double simulated = static_cast<double>(stepsDone) * step;
      nlohmann::json report = BaseReport(framesDone, stepsDone, simulated, ticks, engine::Log::Counts(),
                                         engine::HashSceneState(engine.GetScene()));
      watch.AddTo(report, engine);
      if (player) report["replay"] = ReplayFigures(*player);
      report["sessions"] = session + 1;
      if (const std::string problem = WriteReport(options.report, report); !problem.empty()) {
        ReportUnwrittenOutput("--report", options.report, problem);
        return kUsageStatus;
      }
    }
    return lostSave && verdict == 0 ? kLostSaveStatus : verdict;
  }
}

}  // namespace program
