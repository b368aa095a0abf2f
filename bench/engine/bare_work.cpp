#include "bare_work.h"

namespace bench {
namespace {

// The same work as the engine's components: bump a counter.
struct Counter : Work {
  void Step() override { ++counter; }
  long counter = 0;
};

}  // namespace

std::unique_ptr<Work> MakeWork() { return std::make_unique<Counter>(); }

}  // namespace bench
