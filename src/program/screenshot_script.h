#pragma once
// Plays a screenshot run towards a named moment of the game and says on which frame to take
// the picture (--screenshot-state):
//   start         the first frames, after --frames frames
//   warning       tapping until the current rope shades towards its warning colour
//   tear          tapping until a rope tears, a few frames after the tear
//   settings      the settings panel opened after --frames frames
//   interstitial  tapping, a sale once the interstitial's cool-down has passed, the house ad up
//   sale          tapping until three ropes have torn, then a sale: the balls a moment into their flight
//   tall          the warning moment on a tall phone (9:21, 360x840)
//   cap           the heaviest ball kind's pile at the ball cap, settled (the largest cap pile)
//   cap-tall      the same on a tall phone
//   ceiling       the lightest kind's pile at twice its cap, where the stream stops: what a game
//                 left alone comes to (filled a few balls a frame instead of in an hour)
// If the moment does not come within a few simulated minutes the picture is taken anyway, with a
// warning in the log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace program {

class Bot;

// The window a screenshot is drawn in, in pixels.
struct ShotSize {
  int width = 540;
  int height = 960;
};

class ScreenshotScript {
 public:
  // Nullptr for an unknown state name. `frames`: frames of play before the script acts.
  static std::unique_ptr<ScreenshotScript> Make(const std::string& state, std::uint64_t frames);
  static std::vector<std::string> StateNames();
  ~ScreenshotScript();

  ShotSize Size() const { return size_; }

  // Before every tick: the script's taps and clicks.
  void BeforeTick(engine::Engine& engine, std::uint64_t frame);
  // When the frame is drawn (one step a frame): true on the frame to take.
  bool ReadyToCapture(engine::Engine& engine, std::uint64_t frame);

  // One stage of the way: done once `reached` holds (given the frames spent in the stage); then
  // `act` runs once and the next stage begins. `each` (if any) runs before every tick of the stage.
  struct Stage {
    std::function<bool(engine::Engine&, std::uint64_t framesInStage)> reached;
    std::function<void(engine::Engine&)> act;
    std::function<void(engine::Engine&)> each;
  };

 private:
  ScreenshotScript(std::vector<Stage> stages, bool taps, ShotSize size, std::function<void(engine::Engine&)> setUp);
  void Advance(engine::Engine& engine, std::uint64_t frame);

  std::vector<Stage> stages_;
  std::size_t stage_ = 0;
  std::uint64_t stageStart_ = 0;
  std::unique_ptr<Bot> tapper_;
  ShotSize size_;
  std::function<void(engine::Engine&)> setUp_;  // before the first tick: the store the play starts from
};

}  // namespace program
