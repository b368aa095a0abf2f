#pragma once

namespace physics {

// Which instructions the wide-lane kernels (physics/float_lanes.h's WideFloatLanes) run on: AVX2,
// eight lanes per instruction, where the machine has it; else the portable build, which does the
// same operations lane by lane on two four-lane registers. Neither build may fuse a multiply
// and an add (no FMA is enabled), so both give the same bits.
enum class LaneInstructions { kPortable, kAvx2 };

bool MachineHasAvx2();
LaneInstructions ActiveLaneInstructions();
// For tests and benchmarks, to run both builds on one machine: kAvx2 only takes effect where the
// machine has it. Returns the instructions active before.
LaneInstructions SelectLaneInstructions(LaneInstructions wanted);

// Selects instructions for its lifetime, then puts back the ones active before.
class ScopedLaneInstructions {
 public:
  explicit ScopedLaneInstructions(LaneInstructions wanted) : before_(SelectLaneInstructions(wanted)) {}
  ~ScopedLaneInstructions() { SelectLaneInstructions(before_); }
  ScopedLaneInstructions(const ScopedLaneInstructions&) = delete;
  ScopedLaneInstructions& operator=(const ScopedLaneInstructions&) = delete;

 private:
  LaneInstructions before_;
};

// Names for test cases and benchmark lines.
inline const char* NameOf(LaneInstructions instructions) {
  return instructions == LaneInstructions::kAvx2 ? "Avx2" : "Portable";
}

}  // namespace physics

// Marks the AVX2 build of a kernel (its portable twin has no mark): x86-64 only.
#if defined(__x86_64__)
#define ROPEFALL_AVX2 __attribute__((target("avx2")))
#define ROPEFALL_HAS_AVX2_BUILD 1
#else
#define ROPEFALL_AVX2
#define ROPEFALL_HAS_AVX2_BUILD 0
#endif
