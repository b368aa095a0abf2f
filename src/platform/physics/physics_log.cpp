/*
 * Constructs the one shared channel on the first call.
 */
#include "physics/physics_log.h"

namespace physics {

diagnostics::LogChannel& LogChannel() {
  static diagnostics::LogChannel channel("physics");
  return channel;
}

}  // namespace physics
