#pragma once
// A scripted player for headless runs: acts before every step of the game (a tick), as a person
// would between frames; so what it does is the same at any display rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace program {

class Bot {
 public:
  virtual ~Bot() = default;
  virtual void BeforeTick(engine::Engine& engine, std::uint64_t frame) = 0;
};

// The bots by name; nullptr for an unknown name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
std::vector<std::string> BotNames();

}  // namespace program
