/*
 * Turns a finished replay's comparison with its session into an exit status, a line of text and
 * figures for the report.
 */
#include "program/replay_verdict.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "program/session/replay_player.h"

namespace program {

std::string SecondsText(double seconds) {
  char text[32];
  // Six significant digits without trailing zeros: 750 steps of 1/60 s give "12.5", and the
  // longest such text fits the 32 characters.
  std::snprintf(text, sizeof text, "%.6g", seconds);
  return text;
}

int ReplayVerdict(const ReplayPlayer& player, const engine::Engine& engine) {
  const double step = static_cast<double>(player.Played().start.fixedStep);
  // The optional is tested, not its value, so a difference after step 0 still counts.
  if (const std::optional<std::uint64_t> differs = player.DiffersAfter()) {
    std::fprintf(stderr, "ropefall: the replay differs from its session after step %llu (%s s of play)\n",
                 static_cast<unsigned long long>(*differs), SecondsText(static_cast<double>(*differs) * step).c_str());
    return 1;
  }
  const std::uint64_t played = engine.GetTime().FrameCount();
  engine::Log::Info("replay: the same game as its session to step " + std::to_string(played) + " (" +
                    SecondsText(static_cast<double>(played) * step) + " s; fingerprints compared: " +
                    std::to_string(player.Compared()) + ")");
  return 0;
}

// differsAfterStep is present either way, as null when nothing differed.
nlohmann::json ReplayFigures(const ReplayPlayer& player) {
  return {{"lastStep", player.LastStep()},
          {"compared", player.Compared()},
          {"differsAfterStep", player.DiffersAfter() ? nlohmann::json(*player.DiffersAfter()) : nlohmann::json(nullptr)}};
}

}  // namespace program
