/*
 * Holds a rope's editable element list, copied from its blueprint, and reports changes to the
 * solver the rope belongs to, if it has one. A tear shortens only that copy and asks for new
 * constraints, while a new blueprint replaces it and asks for a new layout. Length and strain
 * queries read the solver's live positions through the rope-to-solver index table, or fall back to
 * rest lengths when there is no solver.
 */
#include "rope/rope_actor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "rope/particle_attachment.h"
#include "rope/rope_log.h"
#include "rope/solver.h"

namespace rope {
namespace {

// NaN, infinity and negatives yield the fallback; zero passes.
float ValidCompliance(float compliance, float fallback) {
  if (std::isfinite(compliance) && compliance >= 0.0f) {
    return compliance;
  }
  LogChannel().Warning("rope compliance must be zero or positive; keeping the previous value");
  return fallback;
}

}  // namespace

RopeActor::RopeActor(const RopeBlueprint& blueprint)
    : blueprint_(blueprint), elements_(blueprint.Elements().begin(), blueprint.Elements().end()) {}

// Attachments may outlive the rope, so their back pointers are cleared here.
RopeActor::~RopeActor() {
  for (ParticleAttachment* attachment : attachments_) {
    attachment->actor_ = nullptr;
  }
  if (solver_ != nullptr) {
    solver_->RemoveActor(*this);
  }
}

void RopeActor::SetBlueprint(const RopeBlueprint& blueprint) {
  blueprint_ = blueprint;
  elements_.assign(blueprint.Elements().begin(), blueprint.Elements().end());
  // Both flags are set before the rebuild call below, so the solver sees them during it.
  needsFreshParticles_ = true;
  for (ParticleAttachment* attachment : attachments_) {
    attachment->bound_ = false;
  }
  if (solver_ != nullptr) {
    solver_->RebuildLayout();
  }
}

void RopeActor::SetPlacement(const glm::vec3& position, const glm::quat& rotation) {
  placementPosition_ = position;
  placementRotation_ = glm::normalize(rotation);
}

float RopeActor::RestLength() const {
  float length = 0.0f;
  for (const StructuralElement& element : elements_) {
    length += element.restLength;
  }
  return length;
}

// Element ends are rope-local indices, so each goes through solverIndices_ before positions is
// read.
float RopeActor::ElementLength(const StructuralElement& element) const {
  if (solver_ == nullptr) {
    return element.restLength;
  }
  const std::span<const glm::vec3> positions = solver_->Positions();
  return glm::length(positions[static_cast<std::size_t>(solverIndices_[static_cast<std::size_t>(element.particle2)])] -
                     positions[static_cast<std::size_t>(solverIndices_[static_cast<std::size_t>(element.particle1)])]);
}

float RopeActor::CurrentLength() const {
  float length = 0.0f;
  for (const StructuralElement& element : elements_) {
    length += ElementLength(element);
  }
  return length;
}

float RopeActor::MaxElementStrain() const {
  // Starting from zero means a fully slack rope reports 0, not a negative; rest 0.5 at length 0.51
  // gives 0.02.
  float strain = 0.0f;
  for (const StructuralElement& element : elements_) {
    if (element.restLength > 0.0f) {
      strain = std::max(strain, ElementLength(element) / element.restLength - 1.0f);
    }
  }
  return strain;
}

void RopeActor::SetStretchCompliance(float compliance) {
  stretchCompliance_ = ValidCompliance(compliance, stretchCompliance_);
}

void RopeActor::SetBendCompliance(float compliance) { bendCompliance_ = ValidCompliance(compliance, bendCompliance_); }

bool RopeActor::Tear(int elementIndex) {
  if (elementIndex < 0 || elementIndex >= static_cast<int>(elements_.size())) {
    LogChannel().Warning("tear ignored: no such structural element");
    return false;
  }
  // Later elements move down one index: after tearing 2, the former 3 is 2.
  elements_.erase(elements_.begin() + elementIndex);
  if (solver_ != nullptr) {
    solver_->RebuildConstraints();
  }
  return true;
}

}  // namespace rope
