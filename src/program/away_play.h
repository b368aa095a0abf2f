#pragma once
// The time the player was away, played forward as the idle game would have played it, and the
// unsold play coming back before it (game/play_keeper.h): both behind the scenes, in fixed steps
// with nothing drawn, heard or felt, as fast as the machine allows, in place of the frames' own
// ticks (HostHooks::playForward). The time away enters the game here and only here: Begin, with
// the seconds the host measured. Idle play stops anyway at the ball ceiling, so the time played
// stops there too; the same seed and the same time away give the same game as an idle run of
// that length. Presses while it plays are dropped. At the end one short notice tells what the
// time brought (ui/away_notice.h).
#include <optional>

namespace engine {
class Engine;
}

namespace program {

struct AwayGains {
  int balls = 0;      // live balls gained
  int ropesTorn = 0;
  int depth = 0;      // the depth label's figure at the end (metres)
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
  // Plays on for up to `budgetMilliseconds` of CPU; false (having done nothing) when there is
  // nothing to play, so the frame ticks as usual.
  bool Continue(engine::Engine& engine, double budgetMilliseconds = kFrameBudgetMilliseconds);
  // Plays everything owed at once (tests, and runs without frames to spread it over).
  void PlayAll(engine::Engine& engine);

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
  // One fixed step of the owed time (or of the play coming back); false when nothing is owed.
  bool Step(engine::Engine& engine);
  void Finish(engine::Engine& engine);

  double owedSeconds_ = 0.0;
  double totalSeconds_ = 0.0;
  bool playing_ = false;
  std::optional<Figures> start_;
  std::optional<AwayGains> lastGains_;
};

}  // namespace program
