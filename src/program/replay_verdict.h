#pragma once
// What a run that played a replay says at its end: on the log that it played the same game, or
// on standard error the step after which it did not (status 1).
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace program {

class ReplayPlayer;

// 0 when the replay played its session's game as far as it ran, 1 (said in one line) when not.
int ReplayVerdict(const ReplayPlayer& player, const engine::Engine& engine);
// The replay's figures for the report: lastStep, compared (fingerprints), differsAfterStep.
nlohmann::json ReplayFigures(const ReplayPlayer& player);
// Seconds as a short text: "12.5".
std::string SecondsText(double seconds);

}  // namespace program
