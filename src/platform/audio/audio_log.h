#pragma once
// Where the audio code reports bad input (an unknown source, an empty clip): the "audio" log
// channel, which the engine routes into its log. The mixer may write it from the audio thread.
#include "diagnostics/log_channel.h"

namespace audio {

diagnostics::LogChannel& LogChannel();

}  // namespace audio
