// The headless bots: idle never taps; tapper taps the play area every 0.2 s; player plays the
// whole loop (player_bot.h).
#include "engine/engine.h"
#include "program/bots/bot.h"
#include "program/bots/player_bot.h"
#include "program/game_controls.h"

namespace program {
namespace {

class IdleBot : public Bot {
 public:
  void BeforeTick(engine::Engine&, std::uint64_t) override {}
};

class TapperBot : public Bot {
 public:
  void BeforeTick(engine::Engine& engine, std::uint64_t) override {
    constexpr double kTapEverySeconds = 0.2;
    const double now = engine.GetTime().GameSeconds();
    if (now + 1e-9 < nextTap_) return;
    nextTap_ = now + kTapEverySeconds;
    engine.Touch().QueuePress(PlayAreaPoint(engine.ScreenSize()));
  }

 private:
  double nextTap_ = 0.0;
};

}  // namespace

std::unique_ptr<Bot> MakeBot(const std::string& name) {
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "tapper") return std::make_unique<TapperBot>();
  if (name == "player") return MakePlayerBot();
  return nullptr;
}

std::vector<std::string> BotNames() { return {"idle", "tapper", "player"}; }

}  // namespace program
