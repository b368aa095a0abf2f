/*
 * Walks a recording's screen inputs, which must be in step order, to find the size in force after
 * a step.
 */
#include "program/run_plan.h"

namespace program {

glm::vec2 ReplayScreenAt(const Replay& replay, std::uint64_t step) {
  std::optional<glm::vec2> size;
  for (const ReplayInput& input : replay.inputs) {
    if (input.kind != InputKind::Screen) continue;
    if (input.step > step && size) break;
    size = input.value;
  }
  return size.value_or(glm::vec2(540.0f, 960.0f));
}

}  // namespace program
