#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "physics/contact_projection.h"
#include "physics/friction_anchor.h"
#include "physics/world.h"
#include "rope/chain_solver.h"
#include "rope/contact.h"
#include "rope/solver_def.h"

namespace rope {

class RopeActor;

// The XPBD solver of the rope particles, stepping together with the rigid spheres of a
// physics::World in the same substeps, so balls weigh ropes down and ropes hold balls.
//
// Particles live in structure-of-arrays form; each actor's particles are contiguous and the
// actors sit in the order they joined. Adding, removing or rebuilding an actor re-packs the
// arrays (others keep their state and order; their solver indices may shift down).
// Solver space is world space. The world must outlive the solver.
//
// Each Step raises one contact event (after the step, on the calling thread) carrying every
// particle-collider contact closer than SolverDef::contactReportDistance.
class Solver final : private physics::StepCoupling {
 public:
  using ContactListener = std::function<void(const Solver& solver, std::span<const Contact> contacts)>;

  explicit Solver(physics::World& world, const SolverDef& def = {});
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // Joins an actor (last in the list); an actor in another solver leaves that one first.
  void AddActor(RopeActor& actor);
  void RemoveActor(RopeActor& actor);
  std::span<RopeActor* const> Actors() const { return actors_; }

  // Steps the world with this solver's stages inside, then raises the contact event.
  void Step(float dt);
  // For a caller that steps the world itself (the scene's world component): the stages to pass
  // to physics::World::Step, and the contact event to raise after it.
  physics::StepCoupling& Stages() { return *this; }
  void RaiseContactEvent();

  // Per-particle arrays, indexed by solver particle index. Inverse masses may be written
  // between steps (0 pins a particle in place); attached particles are held regardless.
  std::span<glm::vec3> Positions() { return positions_; }
  std::span<const glm::vec3> Positions() const { return positions_; }
  std::span<const glm::vec3> PreviousPositions() const { return previous_; }
  std::span<glm::vec3> Velocities() { return velocities_; }
  std::span<const glm::vec3> Velocities() const { return velocities_; }
  std::span<float> InvMasses() { return invMasses_; }
  std::span<const float> InvMasses() const { return invMasses_; }
  std::span<const float> Radii() const { return radii_; }
  // Positions and orientations for drawing, refreshed after each step; x, y, z and w = 1.
  std::span<glm::vec4> RenderablePositions() { return renderPositions_; }
  std::span<const glm::vec4> RenderablePositions() const { return renderPositions_; }
  // Orientation of each particle's frame: x along the rope. Worked out when first asked for after
  // a step (only drawing and the odd game rule read them, so a headless step does not pay for
  // them); writes hold until the next step.
  std::span<glm::quat> RenderableOrientations() {
    RefreshOrientations();
    return renderOrientations_;
  }
  std::span<const glm::quat> RenderableOrientations() const {
    RefreshOrientations();
    return renderOrientations_;
  }
  std::size_t ParticleCount() const { return positions_.size(); }
  // Particles found with a non-finite state and reset so far; 0 in a healthy run.
  std::uint64_t NonFiniteRepairs() const { return nonFiniteRepairs_; }

  // Simplex index -> particle index. A rope's simplices are its particles, one each.
  std::span<const int> Simplices() const { return simplices_; }
  // Particle index -> owning actor and index within it.
  std::span<const ParticleInActor> ParticleToActor() const { return particleToActor_; }

  // This step's contacts (also handed to the listeners).
  std::span<const Contact> Contacts() const { return contacts_; }
  int AddContactListener(ContactListener listener);  // returns an id for RemoveContactListener
  void RemoveContactListener(int id);

  const physics::ColliderWorld& ColliderWorld() const { return world_.Colliders(); }
  physics::World& World() { return world_; }
  const physics::World& World() const { return world_; }
  int Substeps() const { return world_.Substeps(); }
  void SetSubsteps(int substeps) { world_.SetSubsteps(substeps); }
  const glm::vec3& Gravity() const { return world_.Gravity(); }
  void SetGravity(const glm::vec3& gravity) { world_.SetGravity(gravity); }

 private:
  friend class RopeActor;

  struct Pin {
    std::uint32_t particle;
    glm::vec3 from;
    glm::vec3 to;
  };
  struct Listener {
    int id;
    ContactListener callback;
  };

  void RebuildLayout();
  void RebuildConstraints();
  void AddActorConstraints(std::uint32_t actorSlot);
  void CollectPins();
  bool StaysInPlane(float planeZ) const;
  void RepairNonFinite();
  void UpdateRenderables();
  void RefreshOrientations() const;
  void GatherContacts();
  void CarryAnchors();
  void PreparePairs();
  void SolveContactVelocities();

  // physics::StepCoupling
  physics::PointSet BeginStep(float dt) override;
  void Integrate(float h, float substepEnd) override;
  void SolveContacts() override;
  void SolveConstraints(float h) override;
  void FinishSubstep(float h) override;
  void EndStep(float dt) override;

  physics::World& world_;
  SolverDef def_;
  std::vector<RopeActor*> actors_;

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> previous_;
  std::vector<glm::vec3> velocities_;
  std::vector<float> invMasses_;
  std::vector<float> radii_;
  std::vector<glm::vec4> renderPositions_;
  mutable std::vector<glm::quat> renderOrientations_;
  mutable bool orientationsStale_ = false;  // the positions moved since they were worked out
  std::vector<int> simplices_;
  std::vector<ParticleInActor> particleToActor_;

  std::vector<ChainRun> chains_;
  std::vector<float> chainRestLengths_;
  ChainSolver chainSolver_;

  // Per-step scratch.
  std::vector<float> solveInvMasses_;  // inverse masses with pins at 0
  std::vector<glm::vec3> sweptCenters_;  // middle of each particle's travel this step
  std::vector<float> extents_;
  std::vector<float> chainAlphas_;  // per chain run, this substep: stretch compliance / h^2
  std::vector<float> bendAlphas_;   // per chain run, this substep: bend compliance / h^2
  std::vector<Pin> pins_;
  std::vector<Contact> contacts_;
  // Friction anchors of the sphere-particle pairs (see physics::ProjectContact), carried over
  // when the world finds the pairs again.
  std::vector<physics::HeldOffset> pairAnchors_;
  std::vector<physics::PointPair> anchoredPairs_;  // the pairs pairAnchors_ belongs to
  std::vector<std::uint8_t> pairTouching_;  // per pair: touched in this substep
  struct PairSolve {
    float radiusSum;
    float sphereShare;
    float particleShare;
  };
  std::vector<PairSolve> pairSolves_;  // per pair, for this step
  bool pairsPrepared_ = false;
  physics::AnchorCarry pairCarry_;
  physics::PairingCache::Stamp anchoredPairing_;  // the world's pairing pairAnchors_ was made for
  std::uint64_t layoutEpoch_ = 0;  // the points' layout (physics::PointSet::layout): counts re-packs

  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  bool dispatching_ = false;
  std::uint64_t nonFiniteRepairs_ = 0;
};

}  // namespace rope
