#include "gameplay/rope_collision_checker.h"

#include "engine/scene_object.h"
#include "gameplay/play_hand_over.h"
#include "gameplay/rope.h"

namespace {

// Contacts at least this far apart (compared in double) are not touches.
constexpr double kTouchDistance = 0.01;

}  // namespace

void RopeCollisionChecker::OnActivated() {
  _subscribed = solver;
  if (rope::SolverComponent* live = _subscribed.Get()) live->onCollision.Add(this, &RopeCollisionChecker::Solver_OnCollision);
}

void RopeCollisionChecker::OnDeactivated() {
  if (rope::SolverComponent* live = _subscribed.Get())
    live->onCollision.Remove(this, &RopeCollisionChecker::Solver_OnCollision);
  _subscribed = nullptr;
}

void RopeCollisionChecker::Solver_OnCollision(const rope::SolverComponent& sender,
                                              std::span<const rope::Contact> contacts) {
  PlayHandOver* manager = playerManager.Get();
  if (!manager || !manager->canCheckRopeCollision) return;
  const std::span<const int> simplices = sender.Simplices();
  for (const rope::Contact& contact : contacts) {
    if (!(static_cast<double>(contact.distance) < kTouchDistance)) continue;
    const engine::Component* owner = sender.ColliderOwner(contact.colliderIndex);
    const bool ball = owner && owner->Alive() && owner->object().HasTag("Ball");
    bool accepted = false;
    if (ball && contact.simplexIndex >= 0 && static_cast<std::size_t>(contact.simplexIndex) < simplices.size()) {
      const int particle = simplices[static_cast<std::size_t>(contact.simplexIndex)];
      const rope::RopeParticle touched = sender.ParticleToActor(particle);
      // A torn rope, or a sold one not yet gone, no longer bears the balls: a touch on it must
      // not start or feed the count of the play.
      if (manager->HoldsRope(touched.rope)) {
        manager->collidedParticleIndex = particle;
        manager->canCalculateBallValue = true;
        _collidedRopeRef = touched.rope;
        accepted = true;
        if (manager->ballCountLimit == 0) manager->canCountBallValue = true;
        ++manager->ballCountLimit;
        manager->canCheckRopeCollision = false;
      }
    }
    // A rope just accepted is the waiting one, and the play holds it.
    if (rope::SimulatedRope* waiting = _collidedRopeRef.Get())
      NameWaitingRope(*manager, *waiting, accepted || manager->HoldsRope(waiting));
  }
}

void RopeCollisionChecker::NameWaitingRope(PlayHandOver& manager, rope::SimulatedRope& waiting,
                                           bool inPlay) {
  // An actor that is not (yet) a tagged rope keeps waiting; one that has left the play is
  // forgotten without being named.
  if (inPlay && !waiting.object().HasTag("Rope")) return;
  if (inPlay)
    if (const Rope* info = waiting.object().Find<Rope>()) manager.currentRopeId = info->iD;
  _collidedRopeRef = nullptr;
}
