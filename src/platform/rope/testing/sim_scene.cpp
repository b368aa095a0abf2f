/*
 * Turns a SceneDesc into a running simulation and offers the few operations the tests need:
 * stepping, adding and removing bodies, and checking or hashing the state. The solver is built on
 * the world, and Step advances the solver alone. Each rope is kept together with the two
 * attachments that pin its ends, while balls are kept as handles into the world.
 */
#include "rope/testing/sim_scene.h"

#include <cmath>

#include "compat/bit_cast.h"

namespace rope::testing {
namespace {

physics::WorldDef WorldDefOf(const SceneDesc& desc) {
  physics::WorldDef def;
  def.gravity = desc.gravity;
  def.substeps = desc.substeps;
  return def;
}

// FNV-1a over the bit patterns of the floats.
void HashFloats(std::uint64_t& hash, const float* values, std::size_t count) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  for (std::size_t i = 0; i < count; ++i) {
    // Whole 32-bit words are mixed in, not single bytes, and bits are compared instead of values,
    // so 0.0 and -0.0 hash differently.
    hash ^= compat::bit_cast<std::uint32_t>(values[i]);
    hash *= kPrime;
  }
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SimScene::SimScene(const SceneDesc& desc) : world_(WorldDefOf(desc)), solver_(world_), dt_(desc.dt) {
  for (const physics::BoxDef& box : desc.boxes) {
    world_.CreateBox(box);
  }
  for (const RopeDesc& rope : desc.ropes) {
    AddRope(rope);
  }
  for (const physics::SphereDef& ball : desc.balls) {
    AddBall(ball);
  }
}

void SimScene::Step() { solver_.Step(dt_); }

void SimScene::Steps(int count) {
  for (int i = 0; i < count; ++i) {
    Step();
  }
}

RopeActor& SimScene::AddRope(const RopeDesc& desc) {
  Rope rope;
  // The actor lives on the heap, so its address holds when the Rope is moved into the deque, and
  // the returned reference stays good while other ropes come and go.
  rope.actor = std::make_unique<RopeActor>(RopeBlueprint(desc.blueprint));
  rope.actor->SetPlacement(desc.position);
  rope.actor->SetStretchCompliance(desc.stretchCompliance);
  rope.actor->SetBendCompliance(desc.bendCompliance);
  solver_.AddActor(*rope.actor);
  const int lastGroup = static_cast<int>(rope.actor->Groups().size()) - 1;
  rope.first = std::make_unique<ParticleAttachment>(*rope.actor, 0, desc.firstAnchor);
  rope.second = std::make_unique<ParticleAttachment>(*rope.actor, lastGroup, desc.secondAnchor);
  ropes_.push_back(std::move(rope));
  return *ropes_.back().actor;
}

// Ropes behind the removed one move down an index, so a list kept in parallel must erase the same
// entry.
void SimScene::RemoveRope(std::size_t index) { ropes_.erase(ropes_.begin() + static_cast<std::ptrdiff_t>(index)); }

physics::SphereId SimScene::AddBall(const physics::SphereDef& def) {
  // Growing the vector can move its storage, so a span taken from Balls() earlier must not be used
  // after this.
  balls_.push_back(world_.CreateSphere(def));
  return balls_.back();
}

void SimScene::RemoveBall(std::size_t index) {
  world_.DestroySphere(balls_[index]);
  balls_[index] = balls_.back();
  balls_.pop_back();
}

// Order matters: two runs match only if their balls also stand in the same order, which RemoveBall
// changes.
std::uint64_t SimScene::StateHash() const {
  std::uint64_t hash = 14695981039346656037ull;
  for (const glm::vec3& p : solver_.Positions()) {
    HashFloats(hash, &p.x, 3);
  }
  for (const physics::SphereId ball : balls_) {
    const glm::vec3 p = world_.Position(ball);
    HashFloats(hash, &p.x, 3);
  }
  return hash;
}

bool SimScene::AllFinite() const {
  for (const glm::vec3& p : solver_.Positions()) {
    if (!IsFinite(p)) {
      return false;
    }
  }
  for (const physics::SphereId ball : balls_) {
    if (!IsFinite(world_.Position(ball)) || !IsFinite(world_.Velocity(ball))) {
      return false;
    }
  }
  return true;
}

}  // namespace rope::testing
