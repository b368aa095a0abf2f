// ropefall: the game's program. Parses the command line and the tuning, prepares the data folder
// and the log, builds the engine with the game's scenes (from a replay's start when it plays one)
// and hands it to a host.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/host.h"
#include "program/event_recorder.h"
#include "program/game_start.h"
#include "program/headless_run.h"
#include "program/output_files.h"
#include "program/program_options.h"
#include "program/replay_verdict.h"
#include "program/run_plan.h"
#include "program/run_tuning.h"
#include "program/session/replay_file.h"
#include "program/session/session_recorder.h"
#include "program/standard_streams.h"
#include "program/windowed_run.h"
#include "scenes/game_engine_settings.h"
#include "services/sdk_setup.h"

namespace {

// A replay's own data folder: it plays on a save and SDK files of its own, as its session did on
// the player's, and leaves nothing behind.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path(ec) / ("ropefall-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
    if (ec) path_.clear();  // then the save stays in memory and the SDKs write nothing
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int Refuse(const std::string& line) {
  std::fprintf(stderr, "ropefall: %s\n", line.c_str());
  return program::kUsageStatus;
}

// The replay to play, with where it stops; the problem with it in `problem`.
std::optional<program::RunPlan> PlanReplay(const program::Options& options, std::string& problem) {
  program::ReplayRead read = program::ReadReplayFile(options.replay, program::BuildId());
  if (!read.replay) {
    problem = "--replay '" + options.replay.string() + "' " + read.problem;
    return std::nullopt;
  }
  program::RunPlan plan;
  plan.start = read.replay->start;
  const std::uint64_t end = read.replay->end.step;
  plan.replayLastStep = options.until ? program::StepsIn(*options.until, plan.start.fixedStep) : end;
  if (plan.replayLastStep > end) {
    problem = "--until " + program::SecondsText(*options.until) + ": the replay ends at " +
              program::SecondsText(static_cast<double>(end) * static_cast<double>(plan.start.fixedStep)) + " s";
    return std::nullopt;
  }
  if (options.seconds && !options.bot.empty() &&
      program::StepsIn(*options.seconds, plan.start.fixedStep) < plan.replayLastStep) {
    problem = "--seconds " + program::SecondsText(*options.seconds) + " ends before the replay does, at " +
              program::SecondsText(static_cast<double>(plan.replayLastStep) * static_cast<double>(plan.start.fixedStep)) +
              " s: --bot " + options.bot + " would not play";
    return std::nullopt;
  }
  plan.replay = std::move(read.replay);
  return plan;
}

// The run's tuning: a replay's recorded one, then the --tuning file's, which may change the
// profiles' settings beside a replay but not its scene (the replay would no longer play its
// session). Empty, else the problem.
std::string TuneRun(const program::Options& options, program::ReplayStart* ioReplayStart, program::RunTuning& outTuning) {
  program::RunTuning tuning;
  if (ioReplayStart)
    if (const std::string problem = program::ApplyTuningText(ioReplayStart->tuning, tuning); !problem.empty())
      return "--replay '" + options.replay.string() + "' is damaged (its tuning: " + problem + ")";
  if (!options.tuning.empty()) {
    program::RunTuning tuned = tuning;
    if (const std::string problem = program::ReadTuningFile(options.tuning, tuned); !problem.empty())
      return "--tuning '" + options.tuning.string() + "' " + problem;
    if (ioReplayStart) {
      if (const std::optional<program::SceneValueDifference> differs = program::SceneDifference(tuning, tuned))
        return "--tuning '" + options.tuning.string() + "' sets '" + differs->name + "' to " + differs->value +
               ", but the replay was recorded with " + differs->baseValue +
               ": a replay plays the scene it was recorded with (only profile settings can change)";
      ioReplayStart->tuning = program::TuningText(tuned);  // what a recording of this run keeps
    }
    tuning = std::move(tuned);
  }
  outTuning = std::move(tuning);
  return {};
}

// The recording a replay profile presses from, at this run's step; none (the problem in `problem`)
// when it cannot be read or was played at another step.
std::optional<program::Replay> ReadProfileReplay(const program::Profile& profile, float fixedStep, std::string& problem) {
  program::ReplayRead read = program::ReadReplayFile(profile.recording, program::BuildId());
  const std::string said = "--bot '" + profile.name + "' ";
  if (!read.replay) {
    problem = said + read.problem;
    return std::nullopt;
  }
  if (read.replay->start.fixedStep != fixedStep) {
    problem = said + "was recorded at a step of " +
              program::SecondsText(static_cast<double>(read.replay->start.fixedStep)) + " s and this run's is " +
              program::SecondsText(static_cast<double>(fixedStep)) + " s (--fixed-step)";
    return std::nullopt;
  }
  return std::move(read.replay);
}

}  // namespace

int main(int argc, char** argv) {
  program::KeepStandardStreamsOpen();
  const program::ParseResult parsed = program::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return Refuse(parsed.error);
  const program::Options& options = parsed.options;
  if (options.showHelp) {
    std::cout << program::HelpText();
    return 0;
  }
  if (options.showVersion) {
    std::cout << "ropefall " << ROPEFALL_VERSION << " (build " << program::BuildId() << ")\n";
    return 0;
  }
  std::optional<program::RunPlan> replayPlan;
  if (!options.replay.empty()) {
    std::string problem;
    replayPlan = PlanReplay(options, problem);
    if (!replayPlan) return Refuse(problem);
  }
  program::RunTuning tuning;
  if (std::string problem = TuneRun(options, replayPlan ? &replayPlan->start : nullptr, tuning); !problem.empty())
    return Refuse(problem);
  if (options.printTuning) {
    std::cout << program::TuningTableText(tuning);
    return 0;
  }
  if (const program::Profile* profile = options.bot.empty() ? nullptr : tuning.FindProfile(options.bot);
      profile && profile->settings.sessionMaxSeconds > 0.0 && (!options.record.empty() || !options.replay.empty()))
    return Refuse("--bot " + options.bot + " plays sessions, each a start of the game; a recording holds one");
  std::optional<program::Replay> profileReplay;
  if (const std::optional<program::Profile> profile = program::ReplayProfile(options.bot)) {
    std::string problem;
    profileReplay = ReadProfileReplay(*profile, replayPlan ? replayPlan->start.fixedStep : options.fixedStep, problem);
    if (!profileReplay) return Refuse(problem);
  }

  // A replay leaves the player's data alone: it plays in a scratch folder, and only its log goes to
  // a data folder, one given with --data-dir.
  const std::filesystem::path dataDir =
      !options.dataDir.empty() ? options.dataDir : (replayPlan ? std::filesystem::path() : program::DefaultDataDir());
  if (const std::string problem = program::CheckOutputFlags(options, dataDir); !problem.empty()) return Refuse(problem);
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Refuse("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    const std::filesystem::path logFile = dataDir / program::kLogFileName;
    if (const std::string problem = engine::Log::OpenFile(logFile); !problem.empty())
      std::fprintf(stderr, "ropefall: the log %s %s; logging to standard error only\n", logFile.c_str(), problem.c_str());
  }
  // Ctrl-C, SIGTERM, SIGHUP and a standard error nobody reads any more all end the run the same
  // way: the frame ends, the save and the report are written.
  host::ListenForStopSignals();
  engine::Log::OnStandardErrorLost(host::SignalStop);

  std::optional<ScratchFolder> scratch;
  if (replayPlan) scratch.emplace();
  const std::filesystem::path gameDir = scratch ? scratch->Path() : dataDir;
  const bool sdkHeadless = replayPlan ? replayPlan->start.headless : options.headless;
  engine::EngineSettings settings = scenes::GameEngineSettings(gameDir, sdkHeadless);
  settings.seed = replayPlan ? replayPlan->start.seed : options.seed;
  settings.fixedStep = replayPlan ? replayPlan->start.fixedStep : options.fixedStep;
  program::RunPlan plan;
  plan.profileReplay = std::move(profileReplay);
  auto game = std::make_unique<program::GameStart>(settings, tuning.scene, [&](engine::Engine& engine) {
    if (replayPlan) {
      plan.start = std::move(replayPlan->start);
      plan.replay = std::move(replayPlan->replay);
      plan.replayLastStep = replayPlan->replayLastStep;
      for (const auto& [key, value] : plan.start.save.ints) engine.Prefs().SetInt(key, value);
      for (const auto& [key, value] : plan.start.save.floats) engine.Prefs().SetFloat(key, value);
      ConfigureSdks(plan.start.sdk, gameDir, sdkHeadless);
    } else {
      const bool window = !options.headless && options.screenshot.empty();
      plan.start = program::SessionStart(engine, window ? program::kWindowSession : program::kHeadlessSession,
                                         options.headless, options.sdk, program::TuningText(tuning));
      ConfigureSdks(options.sdk, dataDir, options.headless);
    }
  });

  const bool replaying = plan.replay.has_value();
  int status = 0;
  if (options.headless || !program::HasWindowHost()) {
    if (!options.headless) engine::Log::Info("this build has no window host; running headless");
    status = program::RunHeadless(options, game, plan, tuning, dataDir);
  } else {
    status = program::RunWindowed(options, game->Engine(), plan);
  }
  // A replay plays on a scratch save of its own; any other run keeps the player's, in the engine it
  // ends with (a profile that plays sessions starts the game again for each).
  if (!replaying && !program::KeepTheSave(game->Engine().Prefs()) && status == 0) status = program::kLostSaveStatus;
  return status;
}
