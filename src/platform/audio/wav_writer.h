#pragma once
// 16-bit PCM WAV files of a clip (mono, at the clip's sample rate), for listening to and
// measuring the synthesised sounds. Samples outside [-1, 1] are clamped.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio/audio_clip.h"

namespace audio {

std::vector<std::uint8_t> EncodeWav16(const AudioClip& clip);

// False, with a log line, when the file cannot be written.
bool WriteWav16(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace audio
