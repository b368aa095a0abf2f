/*
 * Splits a rope's particles into unbroken stretches by marking which neighbours are joined, then
 * closing a run at each missing link.
 */
#include "gfx/scene/rope_runs.h"

namespace gfx {

std::vector<ParticleRun> LinkedRuns(std::span<const rope::StructuralElement> elements, int particleCount) {
  std::vector<ParticleRun> runs;
  if (particleCount < 2) return runs;
  // linked[i]: an element joins particle i to particle i + 1.
  std::vector<bool> linked(static_cast<std::size_t>(particleCount - 1), false);
  for (const rope::StructuralElement& element : elements) {
    const int low = element.particle1 < element.particle2 ? element.particle1 : element.particle2;
    const int high = element.particle1 < element.particle2 ? element.particle2 : element.particle1;
    // Elements that do not join direct neighbours within the rope are ignored.
    if (low >= 0 && high == low + 1 && high < particleCount) linked[static_cast<std::size_t>(low)] = true;
  }
  int start = 0;
  for (int i = 0; i < particleCount; ++i) {
    // Testing for the last particle first keeps the read inside linked, which is one shorter. Five
    // particles without the link 2-3 give {0, 2} and {3, 4}; a lone particle gives no run.
    const bool endsHere = i == particleCount - 1 || !linked[static_cast<std::size_t>(i)];
    if (!endsHere) continue;
    if (i > start) runs.push_back({start, i});
    start = i + 1;
  }
  return runs;
}

}  // namespace gfx
