/*
 * Checks the bytes the WAV encoder makes of a clip: the header fields, then the samples behind
 * them, then the file on disk. Multi-byte fields are put together byte by byte, so the
 * expectations do not depend on the host's byte order. The disk case measures against EncodeWav16
 * itself, so the format rests on the other two.
 */
#include "audio/wav_writer.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_log.h"
#include "support/temp_folder.h"

namespace {

using audio::AudioClip;

// Least significant byte first: 0x22, 0x56 gives 0x5622, which is 22050. `size` may be at most 4,
// and the caller keeps at + size within `bytes`.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(WavWriterTest, HeaderDescribesMono16BitPcmAtTheClipsRate) {
  const std::vector<std::uint8_t> bytes = audio::EncodeWav16(AudioClip{"x", 22050, {0.0f, 0.5f, -0.5f}});
  // An assertion that stops the test, because the reads below index up to byte 43.
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(Tag(bytes, 0), "RIFF");
  // The RIFF size leaves out the tag and itself: 50 - 8 = 42.
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(Tag(bytes, 8), "WAVE");
  EXPECT_EQ(Tag(bytes, 12), "fmt ");
  EXPECT_EQ(Little(bytes, 16, 4), 16u);
  EXPECT_EQ(Little(bytes, 20, 2), 1u);   // PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);   // mono
  EXPECT_EQ(Little(bytes, 24, 4), 22050u);
  EXPECT_EQ(Little(bytes, 28, 4), 44100u);  // bytes per second
  EXPECT_EQ(Little(bytes, 32, 2), 2u);   // bytes per frame
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(Tag(bytes, 36), "data");
  EXPECT_EQ(Little(bytes, 40, 4), 6u);
}

// Full scale is 32767 both ways: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767, not
// -32768.
TEST(WavWriterTest, SamplesAreRoundedAndClampedToSixteenBits) {
  const std::vector<std::uint8_t> bytes = audio::EncodeWav16(AudioClip{"x", 48000, {0.0f, 0.5f, -1.0f, 2.0f, -3.0f}});
  std::vector<std::int16_t> pcm;
  // The cast brings back the sign: 0x8001 reads as 32769 and becomes -32767.
  for (std::size_t at = 44; at < bytes.size(); at += 2) pcm.push_back(static_cast<std::int16_t>(Little(bytes, at, 2)));
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -32767, 32767, -32767}));
}

TEST(WavWriterTest, WritesTheEncodedBytesAndReportsAnUnwritablePath) {
  const AudioClip clip{"x", 48000, {0.25f, -0.25f}};
  const test_support::TempFolder temp;
  const std::filesystem::path path = temp.Path() / "clip.wav";
  ASSERT_TRUE(audio::WriteWav16(path, clip));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, audio::EncodeWav16(clip));

  diagnostics::LogChannelCapture log{audio::LogChannel()};
  // `path` is a regular file, so nothing can be created beneath it, whatever the user's rights.
  EXPECT_FALSE(audio::WriteWav16(path / "no-such-folder" / "x.wav", clip));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
