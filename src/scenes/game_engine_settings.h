#pragma once
// The engine settings every start of the game begins from (the program, the browser game and every
// test that runs the game): the rules of the game's stored keys, and the engine's defaults for
// the rest, which the caller then sets as it needs.
#include <filesystem>

#include "engine/engine.h"

namespace scenes {

engine::EngineSettings GameEngineSettings(std::filesystem::path dataFolder, bool headless);

}  // namespace scenes
