#pragma once
// A scripted player for headless runs: acts before every step of the game (a tick), as a person
// would between frames; so what it does is the same at any display rate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program/session/replay.h"

namespace engine {
class Engine;
}

namespace program {

struct ProfileSettings;

class Bot {
 public:
  virtual ~Bot() = default;
  virtual void BeforeTick(engine::Engine& engine, std::uint64_t frame) = 0;
};

// The bot of a profile's settings (bots/profile.h); its own random draws (reaction delays,
// pauses) come from the seed, never from the game's generator.
std::unique_ptr<Bot> MakeBot(const ProfileSettings& settings, std::uint32_t seed);
// The bot of a replay profile: before each step, what the recording did before that step (its
// presses, sales by key, screen sizes and time away), told to `sold` and `away` as a replay's are
// (session/replay_player.h); idle once the recording ends.
std::unique_ptr<Bot> MakeReplayBot(Replay recording, std::function<void()> sold,
                                   std::function<void(std::uint64_t steps)> away);
// A profile's bot with its default settings, by name; nullptr for an unknown name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
std::vector<std::string> BotNames();

}  // namespace program
