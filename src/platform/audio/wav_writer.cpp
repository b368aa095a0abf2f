/*
 * Lays a clip out in memory as a complete WAV image, then sends it to disk in one write. The
 * encoder works out the final size first, so the byte writer's buffer never grows while header
 * fields and samples go in, in file order.
 */
#include "audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include "audio/audio_log.h"

namespace audio {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
// 12 bytes up to WAVE, 24 for the format block with its tag and size, 8 for the data tag and size.
constexpr std::uint32_t kHeaderBytes = 44;

// Writes into a buffer sized up front; WAV is little-endian whatever the machine.
class ByteWriter {
 public:
  explicit ByteWriter(std::size_t size) : bytes_(size, 0) {}
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(tag[i]);
  }
  // Lowest byte first: 48000 (0xBB80) in 4 bytes becomes 80 BB 00 00. Nothing checks the end, so
  // all writes together must fit the constructor's size.
  void Little(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::int16_t ToPcm16(float sample) {
  // NaN is caught first because clamp would let it through to lrint.
  const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav16(const AudioClip& clip) {
  const auto rate = static_cast<std::uint32_t>(std::max(clip.sampleRate, 1));
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * kBytesPerFrame);
  ByteWriter out(kHeaderBytes + dataBytes);
  out.Tag("RIFF");
  // Leaves out the tag and this field itself: 100 samples give 36 + 200 = 236.
  out.Little(kHeaderBytes - 8 + dataBytes, 4);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.Little(16, 4);  // size of the PCM format block
  out.Little(kPcmFormat, 2);
  out.Little(kChannels, 2);
  out.Little(rate, 4);
  out.Little(rate * kBytesPerFrame, 4);
  out.Little(kBytesPerFrame, 2);
  out.Little(kBitsPerSample, 2);
  out.Tag("data");
  out.Little(dataBytes, 4);
  for (float sample : clip.samples) out.Little(static_cast<std::uint16_t>(ToPcm16(sample)), 2);
  return out.Take();
}

bool WriteWav16(const std::filesystem::path& path, const AudioClip& clip) {
  const std::vector<std::uint8_t> bytes = EncodeWav16(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also lands here, as the write leaves the stream failed.
  if (!out) {
    LogChannel().Error("WAV writer: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace audio
