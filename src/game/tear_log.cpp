/*
 * Appends each tear at the back and drops the oldest once more than kKept are held, while count_
 * keeps rising; the two getters copy the kept tears in matching order.
 */
#include "game/tear_log.h"

namespace vesk::game {

void TearLog::Add(int ropeId, double gameSeconds) {
  kept_.push_back({ropeId, gameSeconds});
  if (kept_.size() > kKept) kept_.pop_front();
  ++count_;
}

std::vector<int> TearLog::RopeIds() const {
  std::vector<int> ids;
  ids.reserve(kept_.size());
  for (const Tear& tear : kept_) ids.push_back(tear.ropeId);
  return ids;
}

std::vector<double> TearLog::GameSeconds() const {
  std::vector<double> seconds;
  seconds.reserve(kept_.size());
  for (const Tear& tear : kept_) seconds.push_back(tear.gameSeconds);
  return seconds;
}

}  // namespace vesk::game
