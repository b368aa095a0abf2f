/*
 * Keeps one settings value for the whole process behind a mutex; both calls copy it under the
 * lock, so a reader never sees half an update.
 */
#include "services/ad_unit_ids.h"

#include <mutex>

namespace {

struct Shared {
  std::mutex mutex;
  sdk::ads::AdSettings settings;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

}  // namespace

void AdUnitIds::Set(const sdk::ads::AdSettings& settings) {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  shared.settings = settings;
}

sdk::ads::AdSettings AdUnitIds::Current() {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  return shared.settings;
}
