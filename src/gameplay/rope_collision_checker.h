#pragma once
// Listens to the solver's contact event and tells the play controller when a ball lies on a
// rope, and which rope that is.
#include <span>

#include "engine/component.h"
#include "engine/ref.h"
#include "rope/contact.h"
#include "rope/scene/solver_component.h"

class PlayHandOver;

class RopeCollisionChecker : public engine::Component {
 public:
  engine::Ref<rope::SolverComponent> solver;
  engine::Ref<PlayHandOver> playerManager;

  void Solver_OnCollision(const rope::SolverComponent& sender, std::span<const rope::Contact> contacts);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  // Names the rope that a ball touched, once it is a tagged rope of the play; inPlay says
  // whether the play still holds it.
  void NameWaitingRope(PlayHandOver& manager, rope::SimulatedRope& waiting, bool inPlay);

  // The rope a ball touched, until it is named.
  engine::Ref<rope::SimulatedRope> _collidedRopeRef;
  engine::Ref<rope::SolverComponent> _subscribed;
};
