#pragma once
// The time the player was away, played forward as the idle game would have played it, and the
// unsold play coming back before it (game/play_keeper.h): both behind the scenes, in the game's
// own steps with nothing heard or felt, as fast as the machine allows, in place of the frames' own
// steps (HostHooks::playForward; the frame draws where the play stands). The time away enters the
// game here and only here: Begin, with the seconds the host measured, made whole steps. Idle play
// stops anyway at the ball ceiling, so the time played stops there too; the same seed and the
// same time away give the same game as an idle run of that length. Presses while it plays are
// dropped. A session records the steps played as one input (onPlayed) and a replay plays them
// again (BeginSteps). A notice shows a bar while it plays and then what the time brought
// (ui/away_notice.h), for times away long enough to tell of.
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Engine;
}

namespace program {

struct AwayGains {
  int balls = 0;      // live balls gained
  int ropesTorn = 0;
  int depth = 0;      // the depth on screen at the end (metres)
  double seconds = 0.0;  // game seconds played
};

class AwayPlay {
 public:
  // A frame's share of the work: this much CPU, then the frame shows the progress.
  static constexpr double kFrameBudgetMilliseconds = 30.0;
  // Shorter times away (a reload, a glance at another app) are played without a word.
  static constexpr double kToldFromSeconds = 30.0;

  // The one entry of the time away: `seconds` of wall clock, measured by the host. Time that
  // comes while earlier time is still being played adds to it.
  void Begin(double seconds);
  // The same in whole steps (a replay's).
  void BeginSteps(std::uint64_t steps);
  // Plays on for up to `budgetMilliseconds` of CPU; false (having done nothing) when there is
  // nothing to play, so the frame steps as usual.
  bool Continue(engine::Engine& engine, double budgetMilliseconds = kFrameBudgetMilliseconds);
  // Plays everything owed at once (tests, replays).
  void PlayAll(engine::Engine& engine);

  // Hears the whole steps of time away as they start to be played (after the engine's present
  // step): what a session records.
  std::function<void(std::uint64_t steps)> onPlayed;

  bool Playing() const { return playing_; }
  // What the last time away brought, once it has been played.
  const std::optional<AwayGains>& LastGains() const { return lastGains_; }

 private:
  struct Figures {
    int balls = 0;
    int ropesTorn = 0;
    int depth = 0;
    double gameSeconds = 0.0;
  };
  static Figures Read(engine::Engine& engine);
  static bool Restoring(engine::Engine& engine);
  static bool AtBallCeiling(engine::Engine& engine);
  // Seconds owed, made whole steps of this engine.
  void TakeSeconds(const engine::Engine& engine);
  // One step of the owed time (or of the play coming back); false when nothing is owed.
  bool Step(engine::Engine& engine);
  void Finish(engine::Engine& engine);

  double owedSeconds_ = 0.0;       // not yet made steps
  std::uint64_t owedSteps_ = 0;
  std::uint64_t announcedSteps_ = 0;  // of the owed steps, those onPlayed has heard of
  std::uint64_t totalSteps_ = 0;      // of this time away, for the bar
  bool told_ = false;
  bool playing_ = false;
  std::optional<Figures> start_;
  std::optional<AwayGains> lastGains_;
};

}  // namespace program
