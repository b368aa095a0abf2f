/*
 * Holds the audio code's single log channel, built on first use.
 */
#include "audio/audio_log.h"

namespace audio {

diagnostics::LogChannel& LogChannel() {
  static diagnostics::LogChannel channel("audio");
  return channel;
}

}  // namespace audio
