/*
 * Drives a SimScene through a long descent: balls stream in, the top rope tears on a timer, torn
 * ropes are retired and new ones join below. StreamDriver::Step does its spawning, tearing and
 * removing before it advances the scene, so the simulation step sees the changes at once.
 * removeAt_ runs parallel to the scene's ropes, which means that ropes must not be added or
 * removed from outside while a driver is at work. All chance comes from one seeded generator, so
 * the order of its calls is part of the result.
 */
#include "rope/testing/stream_driver.h"

#include <algorithm>

namespace rope::testing {
namespace {

constexpr float kIntact = -1.0f;
// Tears stay this many elements away from either end, as the game's cutter does.
constexpr int kTearMargin = 7;
// Balls more than this far below the bottom rope have left the stack.
constexpr float kLostDepth = 3.0f;

}  // namespace

// A seed of 0 becomes 1, because xorshift would return 0 for ever from a zero state.
StreamDriver::StreamDriver(SimScene& scene, const StreamSettings& settings)
    : scene_(scene),
      settings_(settings),
      random_(settings.seed == 0 ? 1u : settings.seed),
      nextTear_(settings.tearInterval),
      bottomRopeY_(scene.Ropes().empty() ? 0.0f : scene.Ropes().back().second->Target().y),
      removeAt_(scene.Ropes().size(), kIntact) {}

// xorshift32: the same sequence on every platform, unlike the standard distributions.
std::uint32_t StreamDriver::NextRandom() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

float StreamDriver::RandomBetween(float low, float high) {
  constexpr float kScale = 1.0f / 4294967296.0f;
  // Large values round up to 2^32 as floats, so the result can equal high.
  return low + (high - low) * static_cast<float>(NextRandom()) * kScale;
}

// Torn ropes still waiting for removal are skipped, so balls launch above the next intact one.
float StreamDriver::TopIntactRopeY() const {
  for (std::size_t i = 0; i < removeAt_.size(); ++i) {
    if (removeAt_[i] == kIntact) {
      return scene_.Ropes()[i].first->Target().y;
    }
  }
  return bottomRopeY_;
}

physics::SphereDef StreamDriver::LaunchedBall() {
  const float inner = ShaftLayout::kWallInnerX - ShaftLayout::kBallRadius;
  return GameBall({RandomBetween(-inner, inner), TopIntactRopeY() + settings_.spawnHeight, 0.0f},
                  {0.0f, -settings_.launchSpeed, 0.0f});
}

void StreamDriver::Step() {
  SpawnOrRecycle();
  if (time_ >= nextTear_) {
    TearTopRope();
    // Adding to the due time, not to the current time, keeps step rounding from building up over
    // many tears.
    nextTear_ += settings_.tearInterval;
  }
  RemoveDueRopes();
  scene_.Step();
  time_ += scene_.Dt();
}

void StreamDriver::SpawnOrRecycle() {
  spawnDebt_ += settings_.spawnRate * scene_.Dt();
  physics::World& world = scene_.World();
  const float lostBelow = bottomRopeY_ - kLostDepth;
  // At 20 balls a second each step adds a third of a ball, so one is due about every third step.
  // The debt is paid even when the cap is reached and no ball is lost, so no burst follows later.
  while (spawnDebt_ >= 1.0f) {
    spawnDebt_ -= 1.0f;
    if (static_cast<int>(scene_.Balls().size()) < settings_.ballCap) {
      scene_.AddBall(LaunchedBall());
      continue;
    }
    // At the cap: relaunch the first ball found below the stack, if any.
    const auto balls = scene_.Balls();
    const auto lost = std::find_if(balls.begin(), balls.end(),
                                   [&](physics::SphereId ball) { return world.Position(ball).y < lostBelow; });
    if (lost != balls.end()) {
      const physics::SphereDef def = LaunchedBall();
      world.SetPosition(*lost, def.position);
      world.SetVelocity(*lost, def.velocity);
    }
  }
}

void StreamDriver::TearTopRope() {
  const auto intact = std::find(removeAt_.begin(), removeAt_.end(), kIntact);
  if (intact == removeAt_.end()) {
    return;
  }
  const std::size_t index = static_cast<std::size_t>(intact - removeAt_.begin());
  RopeActor& rope = *scene_.Ropes()[index].actor;
  const int elements = static_cast<int>(rope.Elements().size());
  if (elements > 2 * kTearMargin) {
    const int span = elements - 2 * kTearMargin;
    // With 59 elements the span is 45 and the tear falls on elements 7 to 51, leaving 7 on either
    // side.
    rope.Tear(kTearMargin + static_cast<int>(NextRandom() % static_cast<std::uint32_t>(span)));
  }
  removeAt_[index] = time_ + settings_.removeDelay;
  ++tearCount_;
  bottomRopeY_ -= ShaftLayout::kRopeSpacing;
  scene_.AddRope(ShaftRope(bottomRopeY_));
  // Appended together with the new rope, so that both lists keep the same length and order.
  removeAt_.push_back(kIntact);
}

void StreamDriver::RemoveDueRopes() {
  // Going backwards, an erase shifts only entries already visited.
  for (std::size_t i = removeAt_.size(); i-- > 0;) {
    if (removeAt_[i] != kIntact && time_ >= removeAt_[i]) {
      scene_.RemoveRope(i);
      removeAt_.erase(removeAt_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace rope::testing
