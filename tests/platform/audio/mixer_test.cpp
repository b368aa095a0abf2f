/*
 * Drives audio::Mixer from outside: a test queues clips with PlayOneShot, pulls samples with Mix
 * and compares them with sums worked out by hand. Constant clips make loudness readable from a
 * sample, and ramps make the play position readable too. Voices are moved on by Mix and Advance,
 * so the frame counts passed between plays act as each test's clock. The fixture supplies a fresh
 * stereo mixer with one source; the cases on Advance, mono output and threads build their own
 * mixers.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_log.h"
#include "support/build_limits.h"

namespace {

using audio::AudioClip;
using audio::Mixer;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;

// Clips at this rate move one sample per output frame, so clip lengths and frame counts compare
// directly.
constexpr int kRate = 48000;

// `frames` counts the clip's own samples; it equals output frames only while `rate` is the
// mixer's.
std::shared_ptr<const AudioClip> ConstantClip(float value, int frames, int rate = kRate) {
  return std::make_shared<const AudioClip>(AudioClip{"constant", rate, std::vector<float>(frames, value)});
}

// Sample i is i / 1000: a voice's position can be read off its output.
std::shared_ptr<const AudioClip> RampClip(int frames) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / 1000.0f;
  return std::make_shared<const AudioClip>(AudioClip{"ramp", kRate, std::move(samples)});
}

class MixerTest : public ::testing::Test {
 protected:
  // Mixes `frames` frames and returns the first channel of each.
  std::vector<float> MixLeft(int frames) {
    // The 99 fill exposes samples that Mix leaves unwritten; a zero fill would pass for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * mixer.Channels(), 99.0f);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    // Output is interleaved, so the first channel of frame f sits at f * Channels(): indices 0, 2,
    // 4 in stereo.
    for (int f = 0; f < frames; ++f) left.push_back(out[static_cast<std::size_t>(f) * mixer.Channels()]);
    return left;
  }

  // Must stay declared before `source`, whose initialiser calls it.
  Mixer mixer{kRate, 2};
  audio::SourceId source = mixer.CreateSource();
};

// The first clip has 80 of its 100 frames left when the second starts, so the next 120 frames
// split into 50 of both (0.1 + 0.2), 30 of the first alone and 40 of silence.
TEST_F(MixerTest, OverlappingOneShotsPlayInFullAndSum) {
  mixer.PlayOneShot(source, ConstantClip(0.1f, 100), 1.0f);
  EXPECT_THAT(MixLeft(20), Each(FloatEq(0.1f)));
  mixer.PlayOneShot(source, ConstantClip(0.2f, 50), 1.0f);

  const std::vector<float> left = MixLeft(120);
  EXPECT_THAT(std::vector<float>(left.begin(), left.begin() + 50), Each(FloatEq(0.3f)));
  EXPECT_THAT(std::vector<float>(left.begin() + 50, left.begin() + 80), Each(FloatEq(0.1f)));
  EXPECT_THAT(std::vector<float>(left.begin() + 80, left.end()), Each(0.0f));
}

// Both plays share one clip object and start on the same frame, yet must count as two voices and
// add up to 0.25 + 0.25.
TEST_F(MixerTest, TwoOneShotsStartedTogetherBothPlay) {
  const auto tick = ConstantClip(0.25f, 64);
  mixer.PlayOneShot(source, tick, 1.0f);
  mixer.PlayOneShot(source, tick, 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 2);
  EXPECT_THAT(MixLeft(64), Each(FloatEq(0.5f)));
}

// Reads the whole buffer because MixLeft would hide the second channel: 8 frames of 2 channels,
// each 0.4 * 0.5 = 0.2.
TEST_F(MixerTest, EveryChannelCarriesTheMonoClip) {
  mixer.PlayOneShot(source, ConstantClip(0.4f, 8), 0.5f);
  std::vector<float> out(16);
  mixer.Mix(out.data(), 8);
  EXPECT_THAT(out, Each(FloatEq(0.2f)));
}

TEST_F(MixerTest, MutedSourceIsSilentAloneAndItsVoicesKeepTime) {
  const audio::SourceId other = mixer.CreateSource();
  mixer.PlayOneShot(source, RampClip(1000), 1.0f);
  mixer.PlayOneShot(other, ConstantClip(0.05f, 1000), 1.0f);

  mixer.SetSourceMuted(source, true);
  EXPECT_TRUE(mixer.SourceMuted(source));
  EXPECT_FALSE(mixer.SourceMuted(other));
  // The muted ramp would add up to 0.099 here, so a flat 0.05 shows that only the other source is
  // heard.
  EXPECT_THAT(MixLeft(100), Each(FloatEq(0.05f)));

  mixer.SetSourceMuted(source, false);
  const std::vector<float> left = MixLeft(2);
  EXPECT_THAT(left, ElementsAre(FloatEq(0.100f + 0.05f), FloatEq(0.101f + 0.05f)))
      << "the ramp went on from frame 100 while muted";
}

// 0.4 * 0.5 + 0.1 gives 0.3; a volume that also reached the other source would give 0.25.
TEST_F(MixerTest, SourceVolumeScalesOnlyThatSource) {
  const audio::SourceId other = mixer.CreateSource();
  mixer.SetSourceVolume(source, 0.5f);
  mixer.PlayOneShot(source, ConstantClip(0.4f, 10), 1.0f);
  mixer.PlayOneShot(other, ConstantClip(0.1f, 10), 1.0f);
  EXPECT_THAT(MixLeft(10), Each(FloatEq(0.2f + 0.1f)));
}

struct ListenerCase {
  float listenerVolume;
  float expected;
  // GoogleTest finds this through argument-dependent lookup and uses it to print the parameter
  // instead of its raw bytes.
  friend void PrintTo(const ListenerCase& c, std::ostream* os) { *os << "listener volume " << c.listenerVolume; }
};

class MixerListenerTest : public MixerTest, public ::testing::WithParamInterface<ListenerCase> {};

// The voices sum to -0.6 + 0.2 = -0.4 before the listener volume applies, so half volume gives
// -0.2.
TEST_P(MixerListenerTest, ListenerVolumeScalesTheSum) {
  mixer.SetListenerVolume(GetParam().listenerVolume);
  mixer.PlayOneShot(source, ConstantClip(-0.6f, 32), 1.0f);
  mixer.PlayOneShot(source, ConstantClip(0.2f, 32), 1.0f);
  std::vector<float> out(64);
  mixer.Mix(out.data(), 32);
  for (float sample : out) {
    EXPECT_FLOAT_EQ(sample, GetParam().expected);
    // A negative sum times 0 is -0.0, which compares equal to 0, so the sign bit needs a check of
    // its own.
    if (GetParam().expected == 0.0f) {
      EXPECT_FALSE(std::signbit(sample)) << "silence is +0.0 exactly";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerListenerTest,
                         ::testing::Values(ListenerCase{1.0f, -0.4f}, ListenerCase{0.5f, -0.2f},
                                           ListenerCase{0.0f, 0.0f}));

// Two voices of half the level make each sum, so it is the sum that exceeds full scale, even where
// one voice alone would not. One-frame clips end within their own mix, which keeps the levels from
// piling up. Sorted allows equal neighbours: loud levels may meet at the ceiling but must not swap
// places.
TEST_F(MixerTest, LoudSumsStayWithinFullScaleAndKeepTheirOrder) {
  std::vector<float> left;
  for (float level : {0.5f, 0.9f, 1.5f, 3.0f, 8.0f}) {
    mixer.PlayOneShot(source, ConstantClip(level / 2.0f, 1), 1.0f);
    mixer.PlayOneShot(source, ConstantClip(level / 2.0f, 1), 1.0f);
    left.push_back(MixLeft(1).front());
  }
  EXPECT_EQ(left.front(), 0.5f) << "quiet sums pass unchanged";
  EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
  EXPECT_THAT(left, Each(::testing::Le(1.0f)));
}

// After 50 frames the 70-frame voice has 20 left. It must be gone as soon as the mix that plays
// its last frame returns, not one mix later.
TEST_F(MixerTest, FinishedVoicesAreDropped) {
  mixer.PlayOneShot(source, ConstantClip(0.1f, 30), 1.0f);
  mixer.PlayOneShot(source, ConstantClip(0.1f, 70), 1.0f);
  MixLeft(50);
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  MixLeft(20);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_THAT(MixLeft(10), Each(0.0f));
}

// A device nobody hears only advances the voices: they must end at the same call, and those left
// must stand where Mix would have left them (their next samples the same), for every kind of
// voice: another clip rate (a fractional step), a muted source, a source destroyed midway.
TEST(MixerAdvanceTest, LeavesEveryVoiceWhereMixWould) {
  Mixer mixed{kRate, 2};
  Mixer advanced{kRate, 2};
  std::vector<audio::SourceId> mixedSources, advancedSources;
  // Index i means the same role in both lists: 0 plays normally, 1 is muted, 2 is destroyed
  // midway.
  for (int i = 0; i < 3; ++i) {
    mixedSources.push_back(mixed.CreateSource());
    advancedSources.push_back(advanced.CreateSource());
  }
  mixed.SetSourceMuted(mixedSources[1], true);
  advanced.SetSourceMuted(advancedSources[1], true);
  // Gives both mixers the same play in the same order, so a later difference can only come from
  // Mix against Advance.
  const auto play = [&](std::size_t source, std::shared_ptr<const AudioClip> clip) {
    mixed.PlayOneShot(mixedSources[source], clip, 1.0f);
    advanced.PlayOneShot(advancedSources[source], clip, 1.0f);
  };
  play(0, RampClip(900));
  std::vector<float> ramp(2000);
  // At 44.1 kHz a frame moves 0.91875 samples, so after the 1570 frames of all chunks this voice
  // stands at about sample 1442.4, between two samples, where a small drift would change the
  // output.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4000.0f;
  play(0, std::make_shared<const AudioClip>(AudioClip{"44.1 kHz", 44100, ramp}));
  // 294 samples at 44.1 kHz end after 320 frames, at the end of the first chunk: whether the voice
  // lasts into the next one rests on the rounding of 320 steps, and Advance must round as Mix does.
  play(0, std::make_shared<const AudioClip>(AudioClip{"44.1 kHz, short", 44100, std::vector<float>(294, 0.1f)}));
  play(1, RampClip(3000));
  // Long enough to be still playing when its source is destroyed after 870 frames.
  play(2, ConstantClip(0.5f, 4000));
  std::vector<float> scratch;
  const int chunks[] = {320, 1, 37, 512, 700};
  for (const int frames : chunks) {
    scratch.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    mixed.Mix(scratch.data(), frames);
    advanced.Advance(frames);
    EXPECT_EQ(advanced.ActiveVoices(), mixed.ActiveVoices()) << "after a chunk of " << frames;
    if (frames == 512) {
      mixed.DestroySource(mixedSources[2]);
      advanced.DestroySource(advancedSources[2]);
    }
  }
  // Unmuted so that the position this voice reached in silence shows in the samples compared
  // below.
  mixed.SetSourceMuted(mixedSources[1], false);
  advanced.SetSourceMuted(advancedSources[1], false);
  std::vector<float> fromMixed(400 * 2), fromAdvanced(400 * 2);
  mixed.Mix(fromMixed.data(), 400);
  advanced.Mix(fromAdvanced.data(), 400);
  // Compared without tolerance: both mixers must hold the same position, not a near one.
  EXPECT_THAT(fromAdvanced, ElementsAreArray(fromMixed));
  // Guards against two silent buffers agreeing; the 44.1 kHz ramp and the 3000-frame ramp are
  // still playing here.
  EXPECT_GT(advanced.ActiveVoices(), 0);
}

TEST_F(MixerTest, DestroyedSourceStopsItsVoices) {
  mixer.PlayOneShot(source, ConstantClip(0.1f, 100), 1.0f);
  MixLeft(10);
  mixer.DestroySource(source);
  EXPECT_THAT(MixLeft(10), Each(0.0f));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// The position moves half a sample per frame: 0, 0.5, 1, 1.5, 2, 2.5. The last lies past the final
// sample and blends 0.4 with silence to 0.2; at 3 the voice is over.
TEST_F(MixerTest, ClipAtHalfTheRatePlaysTwiceAsLongInterpolated) {
  mixer.PlayOneShot(source, std::make_shared<const AudioClip>(AudioClip{"slow", kRate / 2, {0.0f, 0.2f, 0.4f}}), 1.0f);
  EXPECT_THAT(MixLeft(8), ElementsAre(FloatEq(0.0f), FloatEq(0.1f), FloatEq(0.2f), FloatEq(0.3f), FloatEq(0.4f),
                                      FloatEq(0.2f), 0.0f, 0.0f));
}

// Three different faults, one line each: no clip, a default-constructed clip and a source id that
// was not created.
TEST_F(MixerTest, BadOneShotsAreReportedAndPlayNothing) {
  diagnostics::LogChannelCapture log{audio::LogChannel()};
  mixer.PlayOneShot(source, nullptr, 1.0f);
  mixer.PlayOneShot(source, std::make_shared<const AudioClip>(), 1.0f);
  mixer.PlayOneShot(source + 100, ConstantClip(0.1f, 10), 1.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(MixerTest, OutOfRangeVolumesAreClampedWithAWarning) {
  diagnostics::LogChannelCapture log{audio::LogChannel()};
  // NaN compares false with both bounds, so a clamp made of < and > alone would let it through;
  // the expected outcome is 0.
  mixer.SetListenerVolume(std::nanf(""));
  EXPECT_EQ(mixer.ListenerVolume(), 0.0f);
  mixer.SetListenerVolume(2.0f);
  EXPECT_EQ(mixer.ListenerVolume(), 1.0f);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A constant clip that asks for variation: its level gives each play's volume, its length
// (at the varied rate) each play's pitch.
std::shared_ptr<const AudioClip> VariedClip(float pitch, float volume) {
  AudioClip clip{"varied", kRate, std::vector<float>(1000, 0.1f)};
  clip.pitchVariation = pitch;
  clip.volumeVariation = volume;
  return std::make_shared<const AudioClip>(std::move(clip));
}

// One play alone: its level and how many frames it lasts.
struct Play {
  float level = 0.0f;
  int frames = 0;
};

// The 2000 frames outlast the slowest varied play (1000 / 0.92, about 1087), so the voice is over
// before the next call and plays do not overlap. Length is the number of non-zero frames, which
// works only for clips without zero samples.
Play PlayAlone(Mixer& mixer, audio::SourceId source, const std::shared_ptr<const AudioClip>& clip) {
  mixer.PlayOneShot(source, clip, 1.0f);
  std::vector<float> out(2 * 2000);
  mixer.Mix(out.data(), 2000);
  Play play{out[0], 0};
  for (int f = 0; f < 2000; ++f) play.frames += out[2 * static_cast<std::size_t>(f)] != 0.0f ? 1 : 0;
  return play;
}

TEST_F(MixerTest, AClipThatAsksForVariationSoundsALittleDifferentEachTimeWithinItsBounds) {
  const auto clip = VariedClip(0.08f, 0.25f);
  std::vector<float> levels;
  std::vector<int> lengths;
  for (int i = 0; i < 20; ++i) {
    const Play play = PlayAlone(mixer, source, clip);
    EXPECT_GE(play.level, 0.1f * 0.75f - 1e-6f);
    EXPECT_LE(play.level, 0.1f * 1.25f + 1e-6f);
    // A higher pitch plays the clip faster, so shorter: 1000 frames within 8 % either way.
    EXPECT_GE(play.frames, 1000 / 1.08 - 1);
    // Together the bounds allow about 925 to 1088 frames, with one frame to spare at each end for
    // rounding.
    EXPECT_LE(play.frames, 1000 / 0.92 + 1);
    levels.push_back(play.level);
    lengths.push_back(play.frames);
  }
  std::sort(levels.begin(), levels.end());
  std::sort(lengths.begin(), lengths.end());
  // The permitted levels span 0.05 and the lengths about 161 frames; 20 plays must cover a fair
  // part of both.
  EXPECT_GT(levels.back() - levels.front(), 0.02f) << "the volumes hardly vary";
  EXPECT_GT(lengths.back() - lengths.front(), 60) << "the pitches hardly vary";
}

TEST_F(MixerTest, TheVariationIsTheSameForTheSameSeedAndAbsentWhenNotAskedFor) {
  const auto clip = VariedClip(0.08f, 0.25f);
  // Reseeding first makes the result depend on the seed alone, although all calls share one mixer.
  const auto sequence = [&](std::uint32_t seed) {
    mixer.SeedVariation(seed);
    std::vector<float> levels;
    for (int i = 0; i < 5; ++i) levels.push_back(PlayAlone(mixer, source, clip).level);
    return levels;
  };
  EXPECT_EQ(sequence(7), sequence(7));
  EXPECT_NE(sequence(7), sequence(8));
  // Runs after seeded plays on the same mixer, so it also shows that earlier variation does not
  // carry over to a plain clip.
  const Play plain = PlayAlone(mixer, source, VariedClip(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(plain.level, 0.1f);
  EXPECT_EQ(plain.frames, 1000);
}

// The two spare samples must keep their 99: Mix may write only frames times channels.
TEST(MixerMonoTest, MonoOutputHasOneSamplePerFrame) {
  Mixer mono(kRate, 1);
  const audio::SourceId source = mono.CreateSource();
  mono.PlayOneShot(source, ConstantClip(0.3f, 4), 1.0f);
  std::vector<float> out(6, 99.0f);
  mono.Mix(out.data(), 4);
  EXPECT_THAT(out, ElementsAre(FloatEq(0.3f), FloatEq(0.3f), FloatEq(0.3f), FloatEq(0.3f), 99.0f, 99.0f));
}

TEST(MixerThreadsTest, PlayingWhileAnotherThreadMixesLosesNoVoice) {
  ROPEFALL_NEEDS_THREADS();
  constexpr int kShots = 2000;
  Mixer mixer(kRate, 2);
  const audio::SourceId source = mixer.CreateSource();
  const auto click = ConstantClip(0.001f, 1);  // done within the mix that takes it
  std::atomic<bool> playing{true};
  // Not atomic: only the audio thread touches it until join, which orders its writes before the
  // read below.
  double heard = 0.0;
  std::thread audioThread([&] {
    std::vector<float> out(2 * 16);
    // Once `playing` is false no further shot comes, so the remaining voices are mixed before the
    // loop ends. Testing the flag first matters: the other order could see no voices, then miss a
    // shot played just before the flag changed.
    while (playing.load() || mixer.ActiveVoices() > 0) {
      mixer.Mix(out.data(), 16);
      // A click lasts one frame, so it is heard in the first frame of the mix that takes it. Even
      // 32 together sum to 0.032, well within the range that passes unchanged.
      heard += static_cast<double>(out[0]);
    }
  });
  for (int i = 0; i < kShots; ++i) {
    while (mixer.ActiveVoices() >= 32) std::this_thread::yield();  // stay below the voice limit
    mixer.PlayOneShot(source, click, 1.0f);
  }
  playing.store(false);
  audioThread.join();
  // One lost or doubled click shifts the total by 0.001, a thousand times the tolerance.
  EXPECT_NEAR(heard, kShots * 0.001, 1e-6) << "no shot may be lost or mixed twice";
}

}  // namespace
