#pragma once

#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "physics/box_def.h"
#include "physics/box_shape.h"
#include "physics/broad_phase.h"
#include "physics/collider_world.h"
#include "physics/contact_projection.h"
#include "physics/friction_anchor.h"
#include "physics/ids.h"
#include "physics/pairing_cache.h"
#include "physics/slot_table.h"
#include "physics/sphere_arrays.h"
#include "physics/sphere_contact_batches.h"
#include "physics/sphere_def.h"
#include "physics/step_coupling.h"
#include "physics/world_def.h"

namespace physics {

// Rigid spheres and static boxes, one world per scene, stepped with XPBD substeps.
// Every sphere and box owns one collider index in Colliders(). Reads through a stale handle
// return defaults and writes through one are ignored, so a destroyed ball cannot corrupt another.
class World {
 public:
  explicit World(const WorldDef& def = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  SphereId CreateSphere(const SphereDef& def);
  void DestroySphere(SphereId id);
  bool IsValid(SphereId id) const;
  std::size_t SphereCount() const { return spheres_.size(); }

  glm::vec3 Position(SphereId id) const;
  void SetPosition(SphereId id, const glm::vec3& position);  // a teleport: no velocity from it
  glm::quat Rotation(SphereId id) const;
  void SetRotation(SphereId id, const glm::quat& rotation);
  glm::vec3 Velocity(SphereId id) const;
  void SetVelocity(SphereId id, const glm::vec3& velocity);
  glm::vec3 AngularVelocity(SphereId id) const;
  void SetAngularVelocity(SphereId id, const glm::vec3& angularVelocity);
  float Mass(SphereId id) const;
  void SetMass(SphereId id, float mass);  // 0 or below: see SphereDef
  float Radius(SphereId id) const;
  void SetRadius(SphereId id, float radius);
  bool UsesGravity(SphereId id) const;
  void SetUseGravity(SphereId id, bool useGravity);
  bool IsKinematic(SphereId id) const;
  void SetKinematic(SphereId id, bool kinematic);
  void SetFreezePosition(SphereId id, const AxisLocks& locks);
  void SetFreezeRotation(SphereId id, const AxisLocks& locks);
  int ColliderIndex(SphereId id) const;  // -1 for a stale handle

  BoxId CreateBox(const BoxDef& def);
  void DestroyBox(BoxId id);
  int ColliderIndex(BoxId id) const;

  const ColliderWorld& Colliders() const { return colliders_; }
  void SetColliderOwner(int colliderIndex, void* owner) { colliders_.SetOwner(colliderIndex, owner); }

  // Advances by dt in Substeps() substeps. A coupling (the rope solver) runs its own stages
  // between the world's; without one only spheres and boxes take part.
  void Step(float dt, StepCoupling* coupling = nullptr);

  // How many equal steps a step of dt is taken as, so that none is longer than the def's maxStep
  // (the callers that step the world, WorldComponent and rope::Solver, split theirs so).
  int StepsIn(float dt) const;
  int Substeps() const { return def_.substeps; }
  void SetSubsteps(int substeps);
  const glm::vec3& Gravity() const { return def_.gravity; }
  void SetGravity(const glm::vec3& gravity) { def_.gravity = gravity; }
  float Friction() const { return def_.friction; }
  const WorldDef& Def() const { return def_; }
  // Spheres found with a non-finite state and reset so far; 0 in a healthy run.
  std::uint64_t NonFiniteRepairs() const { return nonFiniteRepairs_; }

  // For couplings: the packed sphere state and this step's sphere-point candidates.
  SphereArrays& Spheres() { return spheres_; }
  const SphereArrays& Spheres() const { return spheres_; }
  std::span<const PointPair> PointPairs() const { return broadPhase_.PointPairs(); }
  std::span<const SpherePair> SpherePairs() const { return broadPhase_.SpherePairs(); }
  // What the pairs in force were found for (they are kept while nothing has moved far), so that
  // state kept by pair or by sphere index (a coupling's anchors) can tell whether it still fits.
  const PairingCache& Pairing() const { return pairing_; }
  std::uint32_t DenseIndex(SphereId id) const { return sphereSlots_.DenseIndex(id.slot, id.generation); }
  SphereId IdAt(std::uint32_t dense) const { return {sphereSlots_.SlotOf(dense), sphereSlots_.GenerationOf(dense)}; }

 private:
  template <class T>
  T Read(SphereId id, const std::vector<T>& column, T fallback) const;
  template <class T>
  void Write(SphereId id, std::vector<T>& column, const T& value);

  void FindPairs(const PointSet& points, float dt);
  void KeepOrFindPairs(const PointSet& points, float dt);
  bool RepairPairs(const PointSet& points, float dt);
  void SaveBoxAnchors();
  void CarryBoxAnchors(bool sameBodies);
  bool StaysInPlane(const PointSet& points) const;
  void SolveBoxContacts();
  void SolveSphereContacts();
  void IntegrateOrientations(float dt);
  void RepairNonFinite();

  WorldDef def_;
  SphereArrays spheres_;
  SlotTable sphereSlots_;
  std::vector<BoxShape> boxes_;
  SlotTable boxSlots_;
  ColliderWorld colliders_;
  BroadPhase broadPhase_;
  SphereContactBatches sphereBatches_;
  std::vector<HeldOffset> boxAnchors_;  // per box pair
  // Friction anchors saved before the pairs are found again.
  std::vector<SphereContactBatches::HeldContact> heldContacts_;
  AnchorCarry boxCarry_;
  PairingCache pairing_;
  bool planar_ = false;  // this step: every body in one plane z = const, staying there
  std::vector<std::uint32_t> looseSpheres_;  // scratch of KeepOrFindPairs
  std::vector<std::uint32_t> loosePoints_;
  std::vector<std::uint8_t> looseFlags_;
  std::uint64_t nonFiniteRepairs_ = 0;
};

}  // namespace physics
