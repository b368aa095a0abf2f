/*
 * Installs a log sink that copies each message, without its severity, into a mutex-guarded list
 * that tests read through Lines.
 */
#pragma once
// Collects the audio library's log lines while it lives.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_log.h"

namespace audio::testing {

class AudioLogCapture {
 public:
  AudioLogCapture() {
    SetLogSink([this](LogSeverity, std::string_view text) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(text);
    });
  }
  ~AudioLogCapture() { SetLogSink(nullptr); }
  // The sink captures this object's address, so a copy would not be the one receiving lines.
  AudioLogCapture(const AudioLogCapture&) = delete;
  AudioLogCapture& operator=(const AudioLogCapture&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace audio::testing
