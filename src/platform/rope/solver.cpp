#include "rope/solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "physics/broad_phase.h"
#include "physics/contact_projection.h"
#include "physics/sphere_motion.h"
#include "rope/particle_attachment.h"
#include "rope/particle_motion.h"
#include "rope/rope_actor.h"
#include "rope/rope_log.h"

namespace rope {
namespace {

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A written inverse mass that is negative or not a number pins the particle rather than
// letting it run away.
float SolvableInverseMass(float invMass) { return (std::isfinite(invMass) && invMass > 0.0f) ? invMass : 0.0f; }

// Shortest rotation taking +x onto `direction` (unit).
glm::quat FrameAlong(const glm::vec3& direction) {
  const glm::vec3 axisX(1.0f, 0.0f, 0.0f);
  const float cosine = glm::dot(axisX, direction);
  // Almost opposite: any half turn about an axis normal to x will do.
  constexpr float kOppositeCosine = -0.9999f;
  if (cosine < kOppositeCosine) {
    return glm::quat(0.0f, 0.0f, 0.0f, 1.0f);
  }
  const glm::vec3 axis = glm::cross(axisX, direction);
  return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

template <class T>
void GatherInto(std::vector<T>& out, const std::vector<T>& in, std::span<const int> indices) {
  for (const int index : indices) {
    out.push_back(in[static_cast<std::size_t>(index)]);
  }
}

}  // namespace

Solver::Solver(physics::World& world, const SolverDef& def) : world_(world), def_(def) {
  if (!(def_.particleDamping >= 0.0f)) {
    LogChannel().Warning("particle damping must be zero or positive; using 0");
    def_.particleDamping = 0.0f;
  }
  if (def_.maxChainIterations < 1) {
    LogChannel().Warning("chain iterations below 1; using 1");
    def_.maxChainIterations = 1;
  }
  if (!(def_.chainTolerance >= 0.0f)) {
    LogChannel().Warning("chain tolerance must be zero or positive; using 0.001");
    def_.chainTolerance = 1e-3f;
  }
}

Solver::~Solver() {
  for (RopeActor* actor : actors_) {
    actor->solver_ = nullptr;
    actor->solverIndices_.clear();
    actor->needsFreshParticles_ = true;
  }
}

void Solver::AddActor(RopeActor& actor) {
  if (actor.solver_ == this) {
    return;
  }
  if (actor.solver_ != nullptr) {
    actor.solver_->RemoveActor(actor);
  }
  actors_.push_back(&actor);
  actor.solver_ = this;
  actor.needsFreshParticles_ = true;
  for (ParticleAttachment* attachment : actor.attachments_) {
    attachment->bound_ = false;
  }
  RebuildLayout();
}

void Solver::RemoveActor(RopeActor& actor) {
  if (actor.solver_ != this) {
    return;
  }
  std::erase(actors_, &actor);
  actor.solver_ = nullptr;
  actor.solverIndices_.clear();
  actor.needsFreshParticles_ = true;
  RebuildLayout();
}

// Re-packs every actor's particles in list order: fresh actors from their blueprint at their
// placement, the others from their old place in the arrays.
void Solver::RebuildLayout() {
  RefreshOrientations();  // the frames carried over are those of the last step
  std::size_t particleCount = 0;
  for (const RopeActor* actor : actors_) {
    particleCount += static_cast<std::size_t>(actor->blueprint_.ParticleCount());
  }
  std::vector<glm::vec3> positions, previous, velocities;
  std::vector<float> invMasses, radii;
  std::vector<glm::quat> orientations;
  positions.reserve(particleCount);
  previous.reserve(particleCount);
  velocities.reserve(particleCount);
  invMasses.reserve(particleCount);
  radii.reserve(particleCount);
  orientations.reserve(particleCount);
  simplices_.clear();
  particleToActor_.clear();
  for (RopeActor* actor : actors_) {
    const int start = static_cast<int>(positions.size());
    const RopeBlueprint& blueprint = actor->blueprint_;
    if (actor->needsFreshParticles_) {
      for (const glm::vec3& local : blueprint.Positions()) {
        const glm::vec3 world = actor->placementPosition_ + actor->placementRotation_ * local;
        positions.push_back(world);
        previous.push_back(world);
        velocities.emplace_back(0.0f);
        invMasses.push_back(1.0f / blueprint.ParticleMass());
        radii.push_back(blueprint.Thickness());
        orientations.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
      }
      actor->needsFreshParticles_ = false;
    } else {
      GatherInto(positions, positions_, actor->solverIndices_);
      GatherInto(previous, previous_, actor->solverIndices_);
      GatherInto(velocities, velocities_, actor->solverIndices_);
      GatherInto(invMasses, invMasses_, actor->solverIndices_);
      GatherInto(radii, radii_, actor->solverIndices_);
      GatherInto(orientations, renderOrientations_, actor->solverIndices_);
    }
    actor->solverIndices_.resize(static_cast<std::size_t>(blueprint.ParticleCount()));
    for (int k = 0; k < blueprint.ParticleCount(); ++k) {
      actor->solverIndices_[static_cast<std::size_t>(k)] = start + k;
      simplices_.push_back(start + k);
      particleToActor_.push_back({actor, k});
    }
  }
  positions_ = std::move(positions);
  previous_ = std::move(previous);
  velocities_ = std::move(velocities);
  invMasses_ = std::move(invMasses);
  radii_ = std::move(radii);
  renderOrientations_ = std::move(orientations);
  renderPositions_.resize(positions_.size());
  ++layoutEpoch_;
  UpdateRenderables();
  RebuildConstraints();
}

void Solver::RebuildConstraints() {
  chains_.clear();
  chainRestLengths_.clear();
  for (std::uint32_t slot = 0; slot < actors_.size(); ++slot) {
    AddActorConstraints(slot);
  }
}

// Splits the actor's remaining elements into runs of consecutive elements (a tear ends a run); the
// chain solver bends the rope at every particle inside a run.
void Solver::AddActorConstraints(std::uint32_t actorSlot) {
  const RopeActor& actor = *actors_[actorSlot];
  if (actor.solverIndices_.empty()) {
    return;
  }
  const std::uint32_t base = static_cast<std::uint32_t>(actor.solverIndices_.front());
  int runEnd = -1;  // the last particle of the current run
  for (const StructuralElement& element : actor.elements_) {
    if (element.particle2 != element.particle1 + 1 || element.particle1 < 0 ||
        element.particle2 >= actor.ParticleCount()) {
      LogChannel().Warning("rope element skipped: it must join consecutive particles of the rope");
      continue;
    }
    if (element.particle1 != runEnd) {
      chains_.push_back({base + static_cast<std::uint32_t>(element.particle1), 0,
                         static_cast<std::uint32_t>(chainRestLengths_.size()), actorSlot,
                         static_cast<std::uint32_t>(element.particle1) % 3});
    }
    ++chains_.back().elementCount;
    chainRestLengths_.push_back(element.restLength);
    runEnd = element.particle2;
  }
}

int Solver::AddContactListener(ContactListener listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Solver::RemoveContactListener(int id) {
  for (Listener& listener : listeners_) {
    if (listener.id == id) {
      listener.callback = nullptr;  // erased after any dispatch in progress
    }
  }
  if (!dispatching_) {
    std::erase_if(listeners_, [](const Listener& listener) { return !listener.callback; });
  }
}

void Solver::Step(float dt) {
  // A step longer than the solver holds is taken as several, each with its contact event.
  const int steps = world_.StepsIn(dt);
  for (int i = 0; i < steps; ++i) {
    world_.Step(dt / static_cast<float>(steps), this);
    RaiseContactEvent();
  }
}

void Solver::RaiseContactEvent() {
  dispatching_ = true;
  // By index: a listener may add listeners (they hear from the next step on).
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (listeners_[i].callback) {
      listeners_[i].callback(*this, contacts_);
    }
  }
  dispatching_ = false;
  std::erase_if(listeners_, [](const Listener& listener) { return !listener.callback; });
}

// When the world has found its pairs anew: the anchors of the pairs they replace carry over by
// sphere and particle, unless the spheres or particles were re-laid since (the indices then name
// other bodies).
void Solver::CarryAnchors() {
  pairCarry_.Clear(world_.SphereCount());
  const physics::PairingCache& pairing = world_.Pairing();
  const bool sameBodies =
      pairing.SameSpheres(anchoredPairing_) && anchoredPairing_.pointLayout == pairing.Current().pointLayout;
  if (sameBodies) {
    physics::SaveHeld(pairCarry_, anchoredPairs_, &physics::PointPair::point, pairAnchors_);
  }
  const std::span<const physics::PointPair> pairs = world_.PointPairs();
  physics::FindHeld(pairCarry_, pairs, &physics::PointPair::point, pairAnchors_);
  anchoredPairs_.assign(pairs.begin(), pairs.end());
  anchoredPairing_ = pairing.Current();
}

physics::PointSet Solver::BeginStep(float dt) {
  pairsPrepared_ = false;
  const std::size_t count = positions_.size();
  solveInvMasses_.resize(count);
  extents_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    solveInvMasses_[i] = SolvableInverseMass(invMasses_[i]);
  }
  CollectPins();
  chainSolver_.Prepare(solveInvMasses_, chains_, chainRestLengths_);
  // Each particle's path through the step lies within half its travel of the middle of it, as the
  // world reckons for its spheres; a pinned one moves straight from its old target to the new.
  const float gravityTravel = physics::BroadPhase::GravityTravel(dt, world_.Def());
  const float slack = world_.Def().contactSlack;
  sweptCenters_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    sweptCenters_[i] = physics::BroadPhase::TravelCenter(positions_[i], velocities_[i], dt);
    extents_[i] = radii_[i] + glm::length(velocities_[i]) * (0.5f * dt) + gravityTravel + slack;
  }
  for (const Pin& pin : pins_) {
    sweptCenters_[pin.particle] = 0.5f * (pin.from + pin.to);
    extents_[pin.particle] = radii_[pin.particle] + 0.5f * glm::length(pin.to - pin.from) + gravityTravel + slack;
  }
  physics::PointSet points{sweptCenters_, extents_, layoutEpoch_};
  points.planeZ = positions_.empty() ? 0.0f : positions_.front().z;
  points.inPlane = StaysInPlane(points.planeZ);
  return points;
}

// Whether every particle lies in the plane z = planeZ and nothing this step moves one off it:
// no velocity along z, no pin leaving the plane, gravity in the plane.
bool Solver::StaysInPlane(float planeZ) const {
  if (world_.Gravity().z != 0.0f) {
    return false;
  }
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    if (positions_[i].z != planeZ || velocities_[i].z != 0.0f) {
      return false;
    }
  }
  for (const Pin& pin : pins_) {
    if (pin.from.z != planeZ || pin.to.z != planeZ) {
      return false;
    }
  }
  return true;
}

// Attached particles take infinite mass for the step and move from the previous target to the
// new one. A freshly bound attachment starts from where its particle is, so a rope built away
// from its end point is pulled there within one step instead of jumping.
void Solver::CollectPins() {
  pins_.clear();
  for (RopeActor* actor : actors_) {
    for (ParticleAttachment* attachment : actor->attachments_) {
      const int group = attachment->group_;
      const std::span<const ParticleGroup> groups = actor->Groups();
      const bool validGroup = group >= 0 && group < static_cast<int>(groups.size()) &&
                              !groups[static_cast<std::size_t>(group)].particleIndices.empty();
      if (!validGroup) {
        if (!attachment->bound_) {
          LogChannel().Warning("attachment pins nothing: its rope has no particle group " + std::to_string(group));
          attachment->bound_ = true;
        }
        continue;
      }
      const ParticleGroup& particles = groups[static_cast<std::size_t>(group)];
      if (!attachment->bound_) {
        const int first = actor->solverIndices_[static_cast<std::size_t>(particles.particleIndices.front())];
        attachment->previousTarget_ = positions_[static_cast<std::size_t>(first)];
        attachment->bound_ = true;
      }
      for (const int local : particles.particleIndices) {
        const auto particle = static_cast<std::uint32_t>(actor->solverIndices_[static_cast<std::size_t>(local)]);
        pins_.push_back({particle, attachment->previousTarget_, attachment->target_});
        solveInvMasses_[particle] = 0.0f;
      }
    }
  }
}

void Solver::Integrate(float h, float substepEnd) {
  IntegrateParticles(positions_, previous_, velocities_, solveInvMasses_, world_.Gravity() * h, h);
  for (const Pin& pin : pins_) {
    positions_[pin.particle] = pin.from + (pin.to - pin.from) * substepEnd;
  }
}

// Sizes and mass shares hold for the whole step; they are taken at its first contact solve.
void Solver::PreparePairs() {
  const physics::SphereArrays& spheres = world_.Spheres();
  const std::span<const physics::PointPair> pairs = world_.PointPairs();
  pairSolves_.resize(pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    PairSolve& solve = pairSolves_[k];
    solve.radiusSum = spheres.radius[pairs[k].sphere] + radii_[pairs[k].point];
    physics::ContactShares(spheres.solveInvMass[pairs[k].sphere], solveInvMasses_[pairs[k].point], solve.sphereShare,
                           solve.particleShare);
  }
  pairTouching_.resize(pairs.size());
  pairsPrepared_ = true;
}

void Solver::SolveContacts() {
  if (anchoredPairing_.generation != world_.Pairing().Current().generation) {
    CarryAnchors();
  }
  if (!pairsPrepared_) {
    PreparePairs();
  }
  physics::SphereArrays& spheres = world_.Spheres();
  const float friction = world_.Friction();
  const std::span<const physics::PointPair> pairs = world_.PointPairs();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::uint32_t s = pairs[k].sphere;
    const std::uint32_t p = pairs[k].point;
    const PairSolve& solve = pairSolves_[k];
    const glm::vec3 delta = positions_[p] - spheres.position[s];
    // Clearly apart: no move, not held.
    if (glm::dot(delta, delta) >= solve.radiusSum * solve.radiusSum * physics::kApartMargin) {
      pairAnchors_[k].held = false;
      pairTouching_[k] = 0;
      continue;
    }
    glm::vec3 normal;
    const float penetration = physics::SpherePenetration(spheres.position[s], positions_[p], solve.radiusSum, normal);
    physics::ProjectContact(normal, penetration, friction, {spheres.position[s], solve.sphereShare},
                            {positions_[p], solve.particleShare}, previous_[p] - spheres.previous[s], pairAnchors_[k]);
    pairTouching_[k] = penetration > 0.0f ? 1 : 0;
  }
}

// Contacts that touched in this substep are made inelastic (physics::InelasticChange), along the
// normal from where the substep left ball and particle.
void Solver::SolveContactVelocities() {
  physics::SphereArrays& spheres = world_.Spheres();
  const float maxSpeed = world_.Def().maxSpeed;
  const std::span<const physics::PointPair> pairs = world_.PointPairs();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    if (pairTouching_[k] == 0) {
      continue;
    }
    const std::uint32_t s = pairs[k].sphere;
    const std::uint32_t p = pairs[k].point;
    const PairSolve& solve = pairSolves_[k];
    glm::vec3 normal;
    physics::SpherePenetration(spheres.position[s], positions_[p], solve.radiusSum, normal);
    const glm::vec3 change = physics::InelasticChange(normal, spheres.velocity[s], velocities_[p]);
    if (spheres.kinematic[s] == 0) {
      spheres.velocity[s] = physics::LimitSpeed(spheres.velocity[s] - change * solve.sphereShare, maxSpeed);
    }
    velocities_[p] += change * solve.particleShare;
  }
}

void Solver::SolveConstraints(float h) {
  const float inverseH2 = 1.0f / (h * h);
  chainAlphas_.resize(chains_.size());
  bendAlphas_.resize(chains_.size());
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    const RopeActor& actor = *actors_[chains_[i].actorSlot];
    chainAlphas_[i] = actor.stretchCompliance_ * inverseH2;
    bendAlphas_[i] = actor.bendCompliance_ * inverseH2;
  }
  chainSolver_.Solve(positions_, chainAlphas_, bendAlphas_, def_.maxChainIterations, def_.chainTolerance);
}

void Solver::FinishSubstep(float h) {
  const float inverseH = 1.0f / h;
  const float keep = std::max(0.0f, 1.0f - def_.particleDamping * h);
  VelocitiesFromMoves(positions_, previous_, velocities_, inverseH * keep);
  SolveContactVelocities();
  physics::LimitSpeeds(velocities_, world_.Def().maxSpeed);
}

void Solver::EndStep(float /*dt*/) {
  for (RopeActor* actor : actors_) {
    for (ParticleAttachment* attachment : actor->attachments_) {
      attachment->previousTarget_ = attachment->target_;
    }
  }
  RepairNonFinite();
  UpdateRenderables();
  GatherContacts();
}

void Solver::RepairNonFinite() {
  int repaired = 0;
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    if (IsFinite(positions_[i]) && IsFinite(velocities_[i])) {
      continue;
    }
    positions_[i] = IsFinite(previous_[i]) ? previous_[i] : glm::vec3(0.0f);
    previous_[i] = positions_[i];
    velocities_[i] = glm::vec3(0.0f);
    ++repaired;
  }
  if (repaired > 0) {
    nonFiniteRepairs_ += static_cast<std::uint64_t>(repaired);
    LogChannel().Warning("reset " + std::to_string(repaired) + " rope particles with a non-finite state");
  }
}

void Solver::UpdateRenderables() {
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    renderPositions_[i] = glm::vec4(positions_[i], 1.0f);
  }
  orientationsStale_ = true;
}

// Each particle's frame follows the rope through it (from its neighbours within its actor).
void Solver::RefreshOrientations() const {
  if (!orientationsStale_) {
    return;
  }
  orientationsStale_ = false;
  for (const RopeActor* actor : actors_) {
    const std::span<const int> indices = actor->solverIndices_;
    for (std::size_t k = 0; k < indices.size() && indices.size() > 1; ++k) {
      const std::size_t before = static_cast<std::size_t>(indices[k == 0 ? 0 : k - 1]);
      const std::size_t after = static_cast<std::size_t>(indices[k + 1 == indices.size() ? k : k + 1]);
      const glm::vec3 along = glm::vec3(renderPositions_[after]) - glm::vec3(renderPositions_[before]);
      const float length = glm::length(along);
      // Coincident neighbours give no direction; keep the last frame.
      constexpr float kMinLength = 1e-6f;
      if (length > kMinLength) {
        renderOrientations_[static_cast<std::size_t>(indices[k])] = FrameAlong(along * (1.0f / length));
      }
    }
  }
}

void Solver::GatherContacts() {
  contacts_.clear();
  const physics::SphereArrays& spheres = world_.Spheres();
  for (const physics::PointPair& pair : world_.PointPairs()) {
    const glm::vec3 delta = positions_[pair.point] - spheres.position[pair.sphere];
    const float centreDistance = glm::length(delta);
    const float distance = centreDistance - spheres.radius[pair.sphere] - radii_[pair.point];
    if (distance >= def_.contactReportDistance) {
      continue;
    }
    constexpr float kMinDistance = 1e-6f;
    const glm::vec3 normal = centreDistance > kMinDistance ? delta * (1.0f / centreDistance) : glm::vec3(0, 1, 0);
    contacts_.push_back({distance, static_cast<int>(pair.point), spheres.collider[pair.sphere], normal});
  }
}

}  // namespace rope
