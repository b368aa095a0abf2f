// The replay profile's bot: the recording's inputs fed in as a replay feeds them, without its
// fingerprints, so a recorded player plays a game tuned otherwise than the one it was recorded in.
#include "engine/engine.h"
#include "engine/log.h"
#include "program/bots/bot.h"
#include "program/replay_verdict.h"
#include "program/session/replay_player.h"

namespace program {
namespace {

class ReplayBot : public Bot {
 public:
  ReplayBot(Replay recording, std::function<void()> sold, std::function<void(std::uint64_t)> away)
      : player_(std::move(recording), ~std::uint64_t{0}, std::move(sold), std::move(away)) {}

  void BeforeTick(engine::Engine& engine, std::uint64_t) override {
    player_.BeforeStep(engine);
    const std::uint64_t end = player_.Played().end.step;
    if (!saidEnd_ && engine.GetTime().FrameCount() >= end) {
      saidEnd_ = true;
      engine::Log::Info("replay profile: its recording ends at step " + std::to_string(end) + " (" +
                        SecondsText(static_cast<double>(end) * static_cast<double>(player_.Played().start.fixedStep)) +
                        " s); it presses nothing more");
    }
  }

 private:
  ReplayPlayer player_;
  bool saidEnd_ = false;
};

}  // namespace

std::unique_ptr<Bot> MakeReplayBot(Replay recording, std::function<void()> sold,
                                   std::function<void(std::uint64_t steps)> away) {
  return std::make_unique<ReplayBot>(std::move(recording), std::move(sold), std::move(away));
}

}  // namespace program
