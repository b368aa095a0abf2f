#pragma once
// Where a rope is still in one piece: runs of consecutive particles joined by structural
// elements. A torn rope lacks the element at the tear, so it falls into two runs (or more).
#include <span>
#include <vector>

#include "rope/rope_blueprint.h"

namespace gfx {

struct ParticleRun {
  int first = 0;  // rope particle indices, inclusive
  int last = 0;
};

// Runs of at least two particles, in rope order. Elements may come in any order; those that do
// not join a particle to its successor within [0, particleCount) are ignored.
std::vector<ParticleRun> LinkedRuns(std::span<const rope::StructuralElement> elements, int particleCount);

}  // namespace gfx
