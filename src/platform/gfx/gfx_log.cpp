/*
 * Keeps one shared "gfx" log channel, built on first use.
 */
#include "gfx/gfx_log.h"

namespace gfx {

diagnostics::LogChannel& LogChannel() {
  static diagnostics::LogChannel channel("gfx");
  return channel;
}

}  // namespace gfx
