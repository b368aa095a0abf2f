/*
 * Keeps one process-wide choice of lane instructions, taken from the machine's abilities on first
 * use and kept until another is selected.
 */
#include "physics/lane_instructions.h"

namespace physics {
namespace {

LaneInstructions& Active() {
  static LaneInstructions active = MachineHasAvx2() ? LaneInstructions::kAvx2 : LaneInstructions::kPortable;
  return active;
}

}  // namespace

bool MachineHasAvx2() {
#if ROPEFALL_HAS_AVX2_BUILD
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

LaneInstructions ActiveLaneInstructions() { return Active(); }

LaneInstructions SelectLaneInstructions(LaneInstructions wanted) {
  const LaneInstructions before = Active();
  // Asking for AVX2 on a machine without it selects the portable build.
  Active() = wanted == LaneInstructions::kAvx2 && !MachineHasAvx2() ? LaneInstructions::kPortable : wanted;
  return before;
}

}  // namespace physics
