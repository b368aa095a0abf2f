#pragma once
// The ropes a game has torn: how many, and the last of them (rope number and game time of each)
// for the run's report and the scripted players. Bounded: a game left on for days tears
// hundreds of thousands of ropes, and nothing needs more than the last few of them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace vesk::game {

class TearLog {
 public:
  // The tears kept: some minutes of the busiest play.
  static constexpr std::size_t kKept = 1000;

  void Add(int ropeId, double gameSeconds);
  // Every tear of the game.
  std::int64_t Count() const { return count_; }
  // The tears before the first one kept.
  std::int64_t Dropped() const { return count_ - static_cast<std::int64_t>(kept_.size()); }
  // The kept tears, oldest first.
  std::vector<int> RopeIds() const;
  std::vector<double> GameSeconds() const;

 private:
  struct Tear {
    int ropeId;
    double gameSeconds;
  };
  std::deque<Tear> kept_;
  std::int64_t count_ = 0;
};

}  // namespace vesk::game
