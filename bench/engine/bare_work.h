#pragma once
// The bare loop's work item. Made in another file, so the loop cannot see the concrete type and
// makes real virtual calls, as the engine does.
#include <memory>

namespace bench {

struct Work {
  virtual ~Work() = default;
  virtual void Step() = 0;
};

std::unique_ptr<Work> MakeWork();

}  // namespace bench
