#include "host/web/web_audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "host/web/web_bridge.h"

namespace host {
namespace {

// How far ahead of the speaker the queue is kept: long enough to ride out a late frame, short
// enough that a ball's sound starts with it.
constexpr double kQueueSeconds = 0.08;
// After a gap (a stalled tab) the next sound starts this far ahead of now.
constexpr double kRestartLeadSeconds = 0.02;

}  // namespace

WebAudioOutput::WebAudioOutput(audio::Mixer& mixer) : mixer_(mixer), silent_(mixer) {
  available_ = ropefall_audio_open() != 0;
  if (!available_) engine::Log::Info("no Web Audio in this browser: the game plays silent");
}

bool WebAudioOutput::Playing() const { return available_ && ropefall_audio_running() != 0; }

void WebAudioOutput::Advance(double seconds) {
  if (!Playing()) {
    silent_.Advance(seconds);
    return;
  }
  const double missing = kQueueSeconds - ropefall_audio_queued_seconds();
  const auto frames = static_cast<int>(std::floor(missing * static_cast<double>(mixer_.SampleRate())));
  if (frames <= 0) return;
  const auto count = static_cast<std::size_t>(frames);
  const auto channels = static_cast<std::size_t>(mixer_.Channels());
  samples_.resize(count * channels);
  mixer_.Mix(samples_.data(), frames);
  // Channel by channel, as Web Audio keeps them: the page then copies each whole, where a loop
  // over the samples in script took a fifth of the frame's own time.
  planar_.resize(samples_.size());
  for (std::size_t c = 0; c < channels; ++c) {
    for (std::size_t i = 0; i < count; ++i) planar_[c * count + i] = samples_[i * channels + c];
  }
  ropefall_audio_push(planar_.data(), frames, mixer_.Channels(), mixer_.SampleRate(), kRestartLeadSeconds);
}

}  // namespace host
