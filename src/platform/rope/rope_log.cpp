/*
 * Builds one channel on first use and shares it afterwards.
 */
#include "rope/rope_log.h"

namespace rope {

diagnostics::LogChannel& LogChannel() {
  static diagnostics::LogChannel channel("rope");
  return channel;
}

}  // namespace rope
