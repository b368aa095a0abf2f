#pragma once
// A simulated rope: a component around the solver's rope actor. It is built from its blueprint
// (in the rope's own space, placed at its transform) when it joins a solver, which happens when
// its object becomes a child of the solver's object; it leaves the solver when destroyed.
#include <memory>
#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "rope/particle_attachment.h"
#include "rope/rope_actor.h"
#include "rope/rope_blueprint.h"

namespace rope {

class RopeAttachment;
class SolverComponent;

class SimulatedRope : public engine::Component {
 public:
  SimulatedRope() = default;
  explicit SimulatedRope(std::shared_ptr<const RopeBlueprint> blueprint) : blueprint_(std::move(blueprint)) {}
  ~SimulatedRope() override;

  // Rebuilds the rope from this blueprint where it stands (keeping its place among the solver's
  // ropes); attachments keep their group numbers.
  void SetBlueprint(std::shared_ptr<const RopeBlueprint> blueprint);
  const std::shared_ptr<const RopeBlueprint>& Blueprint() const { return blueprint_; }

  SolverComponent* Solver() const { return solver_; }
  bool IsLoaded() const { return solver_ != nullptr && actor_ != nullptr; }
  RopeActor* Core() const { return actor_.get(); }
  std::span<const int> SolverIndices() const;
  std::span<const StructuralElement> Elements() const;

  float RestLength() const;
  float CalculateLength() const;
  float BendCompliance() const { return bendCompliance_; }
  void SetBendCompliance(float compliance);
  float StretchCompliance() const { return stretchCompliance_; }
  void SetStretchCompliance(float compliance);

  // Removes structural element `element` and rebuilds the constraints from the rest.
  bool Tear(int element);

  // Used by the attachments and the solver.
  void Bind(RopeAttachment& attachment);
  void Unbind(RopeAttachment& attachment);
  void SyncAttachmentTargets();
  void OnSolverGone();
  // The attachments bound to this rope (for drawing its pinned ends where their targets are).
  std::span<RopeAttachment* const> Attachments() const { return attachments_; }

 protected:
  void OnCreated() override;
  void OnReparented() override;
  void OnDestroying() override;

 private:
  void JoinSolverAbove();
  void Leave();
  void BuildActor();
  void CreateCoreAttachments();

  std::shared_ptr<const RopeBlueprint> blueprint_;
  std::unique_ptr<RopeActor> actor_;
  SolverComponent* solver_ = nullptr;
  float bendCompliance_ = RopeActor::kDefaultBendCompliance;
  float stretchCompliance_ = RopeActor::kDefaultStretchCompliance;
  std::vector<RopeAttachment*> attachments_;
};

}  // namespace rope
