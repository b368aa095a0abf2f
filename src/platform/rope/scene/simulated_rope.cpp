/*
 * Ties a rope component to the nearest solver above it in the transform tree. Joining registers
 * the component and builds the actor, then the core attachments; leaving undoes this, dropping the
 * attachments before the actor. Compliances, blueprint and the attachment list are kept here, so
 * they outlast any one actor and are applied again when the next is built.
 */
#include "rope/scene/simulated_rope.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "rope/scene/rope_attachment.h"
#include "rope/scene/solver_component.h"

namespace rope {

SimulatedRope::~SimulatedRope() { Leave(); }

void SimulatedRope::OnCreated() { JoinSolverAbove(); }

void SimulatedRope::OnReparented() { JoinSolverAbove(); }

void SimulatedRope::OnDestroying() {
  for (RopeAttachment* attachment : attachments_) attachment->DropCore();
  attachments_.clear();
  Leave();
}

// Unlike Leave, this makes no call on the solver component and only lets go of what was built for
// it.
void SimulatedRope::OnSolverGone() {
  for (RopeAttachment* attachment : attachments_) attachment->DropCore();
  actor_.reset();
  solver_ = nullptr;
}

void SimulatedRope::JoinSolverAbove() {
  SolverComponent* above = nullptr;
  // The search starts at the parent, so a solver on the rope's own object is not considered.
  for (engine::Transform* t = transform().Parent(); t && !above; t = t->Parent())
    above = t->object().Find<SolverComponent>();
  // Moving the rope about beneath the same solver ends here, which keeps its actor, tears and
  // motion.
  if (above == solver_) return;
  Leave();
  solver_ = above;
  if (!solver_) return;
  solver_->Register(*this);
  BuildActor();
}

void SimulatedRope::Leave() {
  // Makes a second call harmless: the destructor calls this again after OnDestroying or
  // OnSolverGone has cleared solver_.
  if (!solver_) return;
  for (RopeAttachment* attachment : attachments_) attachment->DropCore();
  // The core solver must let go of the actor while it still exists.
  if (actor_) solver_->Core().RemoveActor(*actor_);
  actor_.reset();
  solver_->Unregister(*this);
  solver_ = nullptr;
}

void SimulatedRope::BuildActor() {
  if (!solver_ || !blueprint_) return;
  if (!actor_) {
    actor_ = std::make_unique<RopeActor>(*blueprint_);
    actor_->SetStretchCompliance(stretchCompliance_);
    actor_->SetBendCompliance(bendCompliance_);
    actor_->SetPlacement(transform().Position(), transform().Rotation());
    solver_->Core().AddActor(*actor_);
    CreateCoreAttachments();
  } else {
    // The placement has to be set first, because SetBlueprint makes the solver lay out fresh
    // particles, which start from it. The actor itself stays, so its core attachments remain valid
    // and are not created again.
    actor_->SetPlacement(transform().Position(), transform().Rotation());
    actor_->SetBlueprint(*blueprint_);
  }
}

void SimulatedRope::CreateCoreAttachments() {
  for (RopeAttachment* attachment : attachments_) attachment->CreateCore(*actor_);
}

void SimulatedRope::SetBlueprint(std::shared_ptr<const RopeBlueprint> blueprint) {
  blueprint_ = std::move(blueprint);
  BuildActor();
}

std::span<const int> SimulatedRope::SolverIndices() const {
  return actor_ ? actor_->SolverIndices() : std::span<const int>();
}

std::span<const StructuralElement> SimulatedRope::Elements() const {
  if (actor_) return actor_->Elements();
  return blueprint_ ? blueprint_->Elements() : std::span<const StructuralElement>();
}

float SimulatedRope::RestLength() const {
  if (actor_) return actor_->RestLength();
  return blueprint_ ? blueprint_->RestLength() : 0.0f;
}

// Falls back to the rest length while there is no actor to measure.
float SimulatedRope::CalculateLength() const { return actor_ ? actor_->CurrentLength() : RestLength(); }

void SimulatedRope::SetBendCompliance(float compliance) {
  bendCompliance_ = compliance;
  if (actor_) actor_->SetBendCompliance(compliance);
}

void SimulatedRope::SetStretchCompliance(float compliance) {
  stretchCompliance_ = compliance;
  if (actor_) actor_->SetStretchCompliance(compliance);
}

bool SimulatedRope::Tear(int element) { return actor_ && actor_->Tear(element); }

void SimulatedRope::Bind(RopeAttachment& attachment) {
  if (std::find(attachments_.begin(), attachments_.end(), &attachment) != attachments_.end()) return;
  attachments_.push_back(&attachment);
  // An attachment that arrives after the actor gets its core at once; earlier ones get theirs in
  // BuildActor. Either order of creation therefore works.
  if (actor_) attachment.CreateCore(*actor_);
}

void SimulatedRope::Unbind(RopeAttachment& attachment) {
  // The core goes before the list entry, since afterwards this rope can no longer reach the
  // attachment to drop it.
  attachment.DropCore();
  std::erase(attachments_, &attachment);
}

void SimulatedRope::SyncAttachmentTargets() {
  for (RopeAttachment* attachment : attachments_) attachment->SyncTarget();
}

}  // namespace rope
