// ropefall: the game's program. Parses the command line, prepares the data folder and the log,
// builds the engine with the game's scenes and hands it to a host.
#include <cstdio>
#include <iostream>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/core/singleton_scene.h"
#include "host/host.h"
#include "program/game_engine_settings.h"
#include "program/headless_run.h"
#include "program/program_options.h"
#include "program/run_report.h"
#include "program/scene_registry.h"
#include "program/windowed_run.h"
#include "services/sdk_setup.h"

// A parse error wins over help and help over version, and all three leave before the data folder
// or the log is touched. Exit code 2 marks a failure during this preparation; after it, the code
// is the one the run returns.
int main(int argc, char** argv) {
  const program::ParseResult parsed = program::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ropefall: %s\n", parsed.error.c_str());
    return 2;
  }
  const program::Options& options = parsed.options;
  if (options.showHelp) {
    std::cout << program::HelpText();
    return 0;
  }
  if (options.showVersion) {
    std::cout << "ropefall " << ROPEFALL_VERSION << '\n';
    return 0;
  }
  // Checked before the engine is built, so an unusable path ends the program at once instead of
  // after a whole run.
  if (!options.report.empty()) {
    if (const std::string problem = program::CheckReportPath(options.report); !problem.empty()) {
      std::fprintf(stderr, "ropefall: --report '%s' %s\n", options.report.c_str(), problem.c_str());
      return 2;
    }
  }

  const std::filesystem::path dataDir = options.dataDir.empty() ? program::DefaultDataDir() : options.dataDir;
  std::error_code ec;
  // A folder that already exists is no error here: ec stays clear and the start goes on.
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "ropefall: cannot create the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
    return 2;
  }
  const std::filesystem::path logFile = dataDir / "ropefall.log";
  // A log that cannot be opened is only reported, unlike the data folder, which the program does
  // not start without.
  if (const std::string problem = engine::Log::OpenFile(logFile); !problem.empty())
    std::fprintf(stderr, "ropefall: the log %s %s; logging to standard error only\n", logFile.c_str(), problem.c_str());
  host::ListenForStopSignals();

  engine::EngineSettings settings = program::GameEngineSettings(dataDir, options.headless);
  // These must be set before the next line, where the engine is constructed from the settings.
  settings.seed = options.seed;
  settings.fixedStep = options.fixedStep;
  engine::Engine engine(settings);
  // Declared after the engine, so it is destroyed first, while the scene it was given still
  // exists.
  const vesk::framework::core::SingletonScene::Scope singletonScene(engine.GetScene());
  ConfigureSdks(options.sdk, dataDir, options.headless);
  // Registration comes before the load, which picks the first scene from those registered.
  program::RegisterScenes(engine);
  engine.LoadSceneNow(program::kFirstScene);

  if (!options.headless) return program::RunWindowed(options, engine);
  return program::RunHeadless(options, engine);
}
