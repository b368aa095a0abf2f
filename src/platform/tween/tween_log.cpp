/*
 * Builds the channel on first use; later calls share it.
 */
#include "tween/tween_log.h"

namespace tween {

diagnostics::LogChannel& LogChannel() {
  static diagnostics::LogChannel channel("tween");
  return channel;
}

}  // namespace tween
