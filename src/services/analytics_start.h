#pragma once
// Starts the analytics SDK on the engine's data folder. Without one (a store kept in memory, as
// in tests) nothing is started and the events wait in memory, so no file lands in the working
// folder. Starting twice on the same folder is harmless.
namespace engine {
class Engine;
}

void StartAnalytics(engine::Engine& engine);
