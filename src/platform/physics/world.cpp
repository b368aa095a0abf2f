#include "physics/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "physics/contact_projection.h"
#include "physics/physics_log.h"
#include "physics/sphere_motion.h"

namespace physics {
namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int ValidSubsteps(int substeps) {
  if (substeps < 1) {
    LogChannel().Warning("substeps below 1; using 1");
    return 1;
  }
  return substeps;
}

}  // namespace

World::World(const WorldDef& def) : def_(def) { def_.substeps = ValidSubsteps(def.substeps); }

void World::SetSubsteps(int substeps) { def_.substeps = ValidSubsteps(substeps); }

int World::StepsIn(float dt) const {
  if (!(def_.maxStep > 0.0f) || !(dt > 0.0f)) return 1;
  // The slack keeps a step of exactly maxStep in one despite rounding; the cap keeps a huge step
  // from asking for billions.
  constexpr double kRoundingSlack = 1e-4;
  constexpr double kMostSteps = 1 << 16;
  const double ratio = static_cast<double>(dt) / static_cast<double>(def_.maxStep);
  return std::max(1, static_cast<int>(std::ceil(std::min(ratio, kMostSteps) - kRoundingSlack)));
}

SphereId World::CreateSphere(const SphereDef& def) {
  SphereDef checked = def;
  if (!(checked.radius > 0.0f) || !std::isfinite(checked.radius)) {
    LogChannel().Warning("sphere radius must be positive; using 0.12");
    checked.radius = 0.12f;
  }
  if (!IsFinite(checked.position) || !IsFinite(checked.velocity) || !IsFinite(checked.angularVelocity)) {
    LogChannel().Warning("sphere created with a non-finite state; zeroing it");
    checked.position = checked.velocity = checked.angularVelocity = glm::vec3(0.0f);
  }
  const SlotTable::Handle handle = sphereSlots_.Insert();
  const int collider = colliders_.Add(ColliderShape::kSphere, handle.slot, def.owner);
  spheres_.Append(checked, collider);
  return {handle.slot, handle.generation};
}

void World::DestroySphere(SphereId id) {
  const std::uint32_t dense = DenseIndex(id);
  if (dense == kInvalidSlot) {
    return;
  }
  colliders_.Remove(spheres_.collider[dense]);
  spheres_.EraseSwap(dense);
  sphereSlots_.EraseSwap(dense);
  pairing_.SphereRemoved();
}

bool World::IsValid(SphereId id) const { return DenseIndex(id) != kInvalidSlot; }

template <class T>
T World::Read(SphereId id, const std::vector<T>& column, T fallback) const {
  const std::uint32_t dense = DenseIndex(id);
  return dense == kInvalidSlot ? fallback : column[dense];
}

template <class T>
void World::Write(SphereId id, std::vector<T>& column, const T& value) {
  const std::uint32_t dense = DenseIndex(id);
  if (dense != kInvalidSlot) {
    column[dense] = value;
  }
}

glm::vec3 World::Position(SphereId id) const { return Read(id, spheres_.position, glm::vec3(0.0f)); }
void World::SetPosition(SphereId id, const glm::vec3& position) {
  if (!IsFinite(position)) {
    LogChannel().Warning("non-finite sphere position ignored");
    return;
  }
  Write(id, spheres_.position, position);
  Write(id, spheres_.previous, position);
}
glm::quat World::Rotation(SphereId id) const { return Read(id, spheres_.orientation, glm::quat(1, 0, 0, 0)); }
void World::SetRotation(SphereId id, const glm::quat& rotation) {
  Write(id, spheres_.orientation, glm::normalize(rotation));
}
glm::vec3 World::Velocity(SphereId id) const { return Read(id, spheres_.velocity, glm::vec3(0.0f)); }
void World::SetVelocity(SphereId id, const glm::vec3& velocity) {
  if (!IsFinite(velocity)) {
    LogChannel().Warning("non-finite sphere velocity ignored");
    return;
  }
  Write(id, spheres_.velocity, velocity);
}
glm::vec3 World::AngularVelocity(SphereId id) const {
  return Read(id, spheres_.angularVelocity, glm::vec3(0.0f));
}
void World::SetAngularVelocity(SphereId id, const glm::vec3& angularVelocity) {
  if (IsFinite(angularVelocity)) {
    Write(id, spheres_.angularVelocity, angularVelocity);
  }
}
float World::Mass(SphereId id) const { return Read(id, spheres_.mass, 0.0f); }
void World::SetMass(SphereId id, float mass) {
  Write(id, spheres_.mass, mass);
  Write(id, spheres_.solveInvMass, SolveInverseMass(mass, IsKinematic(id)));
  pairing_.MassChanged();
}
float World::Radius(SphereId id) const { return Read(id, spheres_.radius, 0.0f); }
void World::SetRadius(SphereId id, float radius) {
  if (radius > 0.0f && std::isfinite(radius)) {
    Write(id, spheres_.radius, radius);
    pairing_.ShapesChanged();
  }
}
bool World::UsesGravity(SphereId id) const { return Read(id, spheres_.useGravity, std::uint8_t{0}) != 0; }
void World::SetUseGravity(SphereId id, bool useGravity) {
  Write(id, spheres_.useGravity, static_cast<std::uint8_t>(useGravity ? 1 : 0));
}
bool World::IsKinematic(SphereId id) const { return Read(id, spheres_.kinematic, std::uint8_t{0}) != 0; }
void World::SetKinematic(SphereId id, bool kinematic) {
  Write(id, spheres_.kinematic, static_cast<std::uint8_t>(kinematic ? 1 : 0));
  Write(id, spheres_.solveInvMass, SolveInverseMass(Mass(id), kinematic));
  pairing_.MassChanged();
}
void World::SetFreezePosition(SphereId id, const AxisLocks& locks) { Write(id, spheres_.linearMask, MaskOf(locks)); }
void World::SetFreezeRotation(SphereId id, const AxisLocks& locks) { Write(id, spheres_.angularMask, MaskOf(locks)); }
int World::ColliderIndex(SphereId id) const { return Read(id, spheres_.collider, -1); }

BoxId World::CreateBox(const BoxDef& def) {
  const SlotTable::Handle handle = boxSlots_.Insert();
  const int collider = colliders_.Add(ColliderShape::kBox, handle.slot, def.owner);
  boxes_.push_back(BoxShape::From(def, collider));
  pairing_.ShapesChanged();
  return {handle.slot, handle.generation};
}

void World::DestroyBox(BoxId id) {
  const std::uint32_t dense = boxSlots_.DenseIndex(id.slot, id.generation);
  if (dense == kInvalidSlot) {
    return;
  }
  colliders_.Remove(boxes_[dense].collider);
  boxes_[dense] = boxes_.back();
  boxes_.pop_back();
  boxSlots_.EraseSwap(dense);
  pairing_.BoxRemoved();
}

int World::ColliderIndex(BoxId id) const {
  const std::uint32_t dense = boxSlots_.DenseIndex(id.slot, id.generation);
  return dense == kInvalidSlot ? -1 : boxes_[dense].collider;
}

void World::Step(float dt, StepCoupling* coupling) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    LogChannel().Warning("step skipped: the time step must be a positive number");
    return;
  }
  const PointSet points = coupling != nullptr ? coupling->BeginStep(dt) : PointSet{};
  KeepOrFindPairs(points, dt);
  planar_ = StaysInPlane(points);
  const float h = dt / static_cast<float>(def_.substeps);
  for (int substep = 0; substep < def_.substeps; ++substep) {
    IntegrateSpheres(spheres_, def_.gravity * h, h);
    if (coupling != nullptr) {
      coupling->Integrate(h, static_cast<float>(substep + 1) / static_cast<float>(def_.substeps));
    }
    SolveBoxContacts();
    SolveSphereContacts();
    if (coupling != nullptr) {
      coupling->SolveContacts();
      coupling->SolveConstraints(h);
    }
    FinishSpheres(spheres_, h, def_.maxSpeed);
    if (coupling != nullptr) {
      coupling->FinishSubstep(h);
    }
  }
  IntegrateOrientations(dt);
  RepairNonFinite();
  if (coupling != nullptr) {
    coupling->EndStep(dt);
  }
}

// Kept while every body is near where it was paired; a few bodies that moved on (or are new) are
// paired again on their own; else, or once the pairs solved one by one grow too many, all of
// them. Once nothing is loose any more after repairs, all are paired again once, so a pile that
// has come to rest is solved in batches again. Removals and resizes always pair everything again.
void World::KeepOrFindPairs(const PointSet& points, float dt) {
  constexpr std::size_t kMostOverflow = 256;
  if (!pairing_.MayKeep(points.layout) || sphereBatches_.OverflowCount() > kMostOverflow) {
    FindPairs(points, dt);
    return;
  }
  if (!broadPhase_.FindLoose(spheres_, points, dt, def_, looseSpheres_, loosePoints_)) {
    FindPairs(points, dt);  // too many have moved on for repairs to pay
    return;
  }
  const bool anyLoose = !looseSpheres_.empty() || !loosePoints_.empty();
  const bool restedAfterRepairs = !anyLoose && broadPhase_.MovedCount() > 0;
  if (restedAfterRepairs || (anyLoose && !RepairPairs(points, dt))) {
    FindPairs(points, dt);
    return;
  }
  if (pairing_.TakeStaleShares()) {
    sphereBatches_.RefreshShares(spheres_);
  }
}

bool World::RepairPairs(const PointSet& points, float dt) {
  SaveBoxAnchors();
  if (!broadPhase_.Repair(spheres_, boxes_, points, dt, def_, looseSpheres_, loosePoints_)) {
    return false;
  }
  looseFlags_.assign(spheres_.size(), 0);
  for (const std::uint32_t s : looseSpheres_) {
    looseFlags_[s] = 1;
  }
  sphereBatches_.Repair(looseFlags_, broadPhase_.AddedSpherePairs());
  CarryBoxAnchors(true);
  pairing_.Repaired();
  return true;
}

void World::SaveBoxAnchors() {
  boxCarry_.Clear(spheres_.size());
  SaveHeld(boxCarry_, broadPhase_.BoxPairs(), &BoxPair::box, boxAnchors_);
}

// Leaves the anchors in step with the current box pairs: looked up from the saved ones, or all
// blank when the indices no longer match.
void World::CarryBoxAnchors(bool sameBodies) {
  if (sameBodies) {
    FindHeld(boxCarry_, broadPhase_.BoxPairs(), &BoxPair::box, boxAnchors_);
  } else {
    boxAnchors_.assign(broadPhase_.BoxPairs().size(), HeldOffset{});
  }
}

// Finds the step's pairs and carries the friction anchors of the last step's contacts over to
// them, unless a removal has since given a sphere's or box's index to another.
void World::FindPairs(const PointSet& points, float dt) {
  const PairingCache::Stamp replaced = pairing_.BeginFindAll(points.layout);
  const bool spheresKept = pairing_.SameSpheres(replaced);
  const bool boxesKept = pairing_.SameBoxes(replaced);
  if (spheresKept) {
    sphereBatches_.SaveAnchors(heldContacts_);
  } else {
    heldContacts_.clear();
  }
  if (boxesKept) {
    SaveBoxAnchors();
  }

  broadPhase_.Find(spheres_, boxes_, points, dt, def_);
  sphereBatches_.Build(broadPhase_.SpherePairs(), spheres_, heldContacts_);
  CarryBoxAnchors(boxesKept);
}

// The box side of a contact never moves: it stands at the origin, so offsets are the sphere's
// position.
void World::SolveBoxContacts() {
  const std::span<const BoxPair> pairs = broadPhase_.BoxPairs();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::uint32_t s = pairs[k].sphere;
    glm::vec3 normal;
    // Positive when overlapping: radius 0.12 at distance 0.10 gives 0.02, while distance 0.15
    // gives -0.03, a gap. SignedDistance also fills in `normal`.
    const float penetration = spheres_.radius[s] - boxes_[pairs[k].box].SignedDistance(spheres_.position[s], normal);
    // The box takes no share, so a movable sphere takes the whole correction whatever its mass;
    // one with zero inverse mass takes none.
    const float share = spheres_.solveInvMass[s] > 0.0f ? 1.0f : 0.0f;
    glm::vec3 boxSide(0.0f);
    ProjectContact(normal, penetration, def_.friction, {boxSide, 0.0f}, {spheres_.position[s], share},
                   spheres_.previous[s], boxAnchors_[k]);
  }
}

void World::SolveSphereContacts() { sphereBatches_.Solve(spheres_, def_.friction, planar_); }

// The game's world: every ball frozen along z in the rope's plane, gravity in the plane. Then no
// contact or constraint has a z component and z never changes, so the solves can leave it out.
bool World::StaysInPlane(const PointSet& points) const {
  if (def_.gravity.z != 0.0f || (!points.positions.empty() && !points.inPlane)) {
    return false;
  }
  // The points' plane decides if there are any, otherwise the first sphere's z; the loop then
  // holds every sphere to it.
  const float planeZ = !points.positions.empty() ? points.planeZ : spheres_.size() > 0 ? spheres_.position[0].z : 0.0f;
  for (std::size_t i = 0; i < spheres_.size(); ++i) {
    // A mask of 0 means the axis is frozen. The comparison is exact, so one sphere slightly off
    // the plane makes the whole world solve in three dimensions.
    if (spheres_.linearMask[i].z != 0.0f || spheres_.position[i].z != planeZ) {
      return false;
    }
  }
  return true;
}

// Spin changes only through the owner, so orientations advance once per step.
void World::IntegrateOrientations(float dt) {
  for (std::size_t i = 0; i < spheres_.size(); ++i) {
    const glm::vec3 omega = spheres_.angularVelocity[i] * spheres_.angularMask[i];
    // Stored back so that spin about a frozen axis is gone for later reads too.
    spheres_.angularVelocity[i] = omega;
    if (omega == glm::vec3(0.0f)) {
      continue;
    }
    glm::quat& q = spheres_.orientation[i];
    // First-order step q + (dt/2) * omega * q, with omega as a quaternion of zero w. From
    // identity, 2 rad/s about z over 1/60 s adds 1/60 to z, a turn of about 0.033 rad. The sum is
    // longer than 1, so it is normalized each time.
    q = glm::normalize(q + glm::quat(0.0f, omega.x, omega.y, omega.z) * q * (0.5f * dt));
  }
}

// A non-finite body would poison every neighbour through its contacts: put it back where it
// was at the start of the last substep (or the origin) and stop it.
void World::RepairNonFinite() {
  int repaired = 0;
  for (std::size_t i = 0; i < spheres_.size(); ++i) {
    if (IsFinite(spheres_.position[i]) && IsFinite(spheres_.velocity[i])) {
      continue;
    }
    spheres_.position[i] = IsFinite(spheres_.previous[i]) ? spheres_.previous[i] : glm::vec3(0.0f);
    spheres_.previous[i] = spheres_.position[i];
    spheres_.velocity[i] = glm::vec3(0.0f);
    ++repaired;
  }
  if (repaired > 0) {
    nonFiniteRepairs_ += static_cast<std::uint64_t>(repaired);
    LogChannel().Warning("reset " + std::to_string(repaired) + " spheres with a non-finite state");
  }
}

}  // namespace physics
