/*
 * Fills a fresh EngineSettings with the data folder, the stored-key rules and the headless flag,
 * leaving other fields untouched.
 */
#include "scenes/game_engine_settings.h"

#include "gameplay/stored_keys.h"

namespace scenes {

engine::EngineSettings GameEngineSettings(std::filesystem::path dataFolder, bool headless) {
  engine::EngineSettings settings;
  settings.dataFolder = std::move(dataFolder);
  settings.storedKeyRules = vesk::game::keys::Rules();
  settings.headless = headless;
  return settings;
}

}  // namespace scenes
