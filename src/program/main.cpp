// ropefall: the game's program. Parses the command line, prepares the data folder and the log,
// builds the engine with the game's scenes and hands it to a host.
#include <cstdio>
#include <iostream>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/core/singleton_scene.h"
#include "game/stored_keys.h"
#include "host/host.h"
#include "program/headless_run.h"
#include "program/program_options.h"
#include "program/scene_registry.h"
#include "program/windowed_run.h"
#include "sdk/settings_source.h"
#include "services/sdk_setup.h"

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

  const std::filesystem::path dataDir = options.dataDir.empty() ? program::DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "ropefall: cannot create the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
    return 2;
  }
  engine::Log::OpenFile(dataDir / "ropefall.log");
  host::ListenForStopSignals();

  engine::EngineSettings settings;
  settings.seed = options.seed;
  settings.fixedStep = options.fixedStep;
  settings.dataFolder = dataDir;
  settings.storedKeyRules = vesk::game::keys::Rules();
  settings.headless = options.headless;
  engine::Engine engine(settings);
  const vesk::framework::core::SingletonScene::Scope singletonScene(engine.GetScene());
  ConfigureSdks(sdk::SettingsSource::FromMain(argc, argv), dataDir, options.headless);
  program::RegisterScenes(engine);
  engine.LoadSceneNow(program::kFirstScene);

  if (!options.headless) return program::RunWindowed(options, engine);
  return program::RunHeadless(options, engine);
}
