#pragma once

#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "rope/rope_blueprint.h"

namespace rope {

class Solver;
class ParticleAttachment;

// A simulated rope: particles and structural elements built from a blueprint. It simulates
// while it belongs to a solver (Solver::AddActor) and leaves its solver when destroyed.
// Compliances are in XPBD units (inverse stiffness, metres per newton): 0 is inextensible.
class RopeActor {
 public:
  explicit RopeActor(const RopeBlueprint& blueprint);
  ~RopeActor();
  RopeActor(const RopeActor&) = delete;
  RopeActor& operator=(const RopeActor&) = delete;

  // Rebuilds the rope from a new blueprint in place: same place in the solver's actor list,
  // fresh particles at the current placement, all elements back (tears are undone).
  // Attachments keep their group numbers; re-point them if the groups moved.
  void SetBlueprint(const RopeBlueprint& blueprint);
  const RopeBlueprint& Blueprint() const { return blueprint_; }
  std::span<const ParticleGroup> Groups() const { return blueprint_.Groups(); }

  // Where the next build puts the blueprint's particles, in solver space.
  void SetPlacement(const glm::vec3& position, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  // Sum of the rest lengths of the remaining elements.
  float RestLength() const;
  // Sum of the current lengths of the remaining elements (the rest length outside a solver).
  float CurrentLength() const;
  // Largest current/rest - 1 over the remaining elements (0 outside a solver).
  float MaxElementStrain() const;

  float StretchCompliance() const { return stretchCompliance_; }
  void SetStretchCompliance(float compliance);
  float BendCompliance() const { return bendCompliance_; }
  void SetBendCompliance(float compliance);

  // Removes structural element `elementIndex` (an index into Elements()) and rebuilds the
  // constraints from the remaining elements. False for an index out of range.
  bool Tear(int elementIndex);

  std::span<const StructuralElement> Elements() const { return elements_; }
  // Solver particle index of each of the rope's particles, in rope order; empty outside a solver.
  std::span<const int> SolverIndices() const { return solverIndices_; }
  Solver* GetSolver() const { return solver_; }
  int ParticleCount() const { return blueprint_.ParticleCount(); }
  std::span<ParticleAttachment* const> Attachments() const { return attachments_; }

  // Defaults: stiff along the rope, soft in bending so a loaded rope hangs in a smooth curve.
  static constexpr float kDefaultStretchCompliance = 0.0f;
  static constexpr float kDefaultBendCompliance = 0.1f;

 private:
  friend class Solver;
  friend class ParticleAttachment;

  float ElementLength(const StructuralElement& element) const;

  RopeBlueprint blueprint_;
  glm::vec3 placementPosition_{0.0f};
  glm::quat placementRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<StructuralElement> elements_;
  std::vector<int> solverIndices_;
  std::vector<ParticleAttachment*> attachments_;
  Solver* solver_ = nullptr;
  float stretchCompliance_ = kDefaultStretchCompliance;
  float bendCompliance_ = kDefaultBendCompliance;
  bool needsFreshParticles_ = true;  // the solver takes positions from the blueprint
};

}  // namespace rope
