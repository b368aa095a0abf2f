/*
 * Judges the generated sounds by measurement instead of against stored samples: peak and RMS for
 * loudness, and the power at chosen frequencies for tone. One parameterised suite puts the same
 * general demands on all three sounds. The tests after it check the character of each sound,
 * mostly by comparing frequencies, time windows or clips with one another, so they leave room for
 * retuning.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace {

using audio::AudioClip;
using audio::Synth;

float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Sums in double so that tens of thousands of small squares do not lose precision. An empty clip
// gives 0 and so fails the audibility check.
double Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (float s : clip.samples) sum += static_cast<double>(s) * static_cast<double>(s);
  return clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// Power of one frequency in the first `seconds` of the clip (Goertzel), per sample.
double PowerAt(const AudioClip& clip, double frequency, double seconds) {
  // A clip shorter than the asked time is measured over its own length.
  const auto n = std::min(clip.samples.size(), static_cast<std::size_t>(seconds * clip.sampleRate));
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / clip.sampleRate);
  double previous = 0.0, beforePrevious = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double current = static_cast<double>(clip.samples[i]) + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  // The last two filter states are enough for the squared magnitude, whatever the phase of the
  // tone.
  const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
  // Dividing by n squared makes windows of different length comparable: a steady sine of amplitude
  // A gives about A * A / 4, so 0.5 gives about 0.06.
  return n == 0 ? 0.0 : power / static_cast<double>(n * n);
}

struct ClipCase {
  const char* name;
  // Holds a pointer to a Synth member function; the call passes the Synth as its argument.
  std::function<AudioClip(const Synth&)> make;
  double minSeconds;
  double maxSeconds;
  float maxPeak;
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class SynthClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthClipTest, IsAudibleWithinItsLengthAndBelowFullScale) {
  const AudioClip clip = GetParam().make(Synth());
  EXPECT_EQ(clip.name, GetParam().name);
  EXPECT_EQ(clip.sampleRate, 48000);
  EXPECT_GE(clip.DurationSeconds(), GetParam().minSeconds);
  EXPECT_LE(clip.DurationSeconds(), GetParam().maxSeconds);
  EXPECT_GT(Rms(clip), 0.01);
  EXPECT_GT(Peak(clip), 0.2f);
  EXPECT_LE(Peak(clip), GetParam().maxPeak);
  EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::isfinite(s); }));
  EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f) << "ends without a click";
}

TEST_P(SynthClipTest, SameSeedGivesTheSameSamples) {
  // Two separate Synth objects are used, so the samples must depend on the seed and rate alone.
  EXPECT_EQ(GetParam().make(Synth(48000, 7)).samples, GetParam().make(Synth(48000, 7)).samples);
}

TEST_P(SynthClipTest, FollowsTheSampleRate) {
  const AudioClip clip = GetParam().make(Synth(22050));
  EXPECT_EQ(clip.sampleRate, 22050);
  // The sample count changes with the rate but the duration may not, beyond 1 ms, which is about
  // 22 samples at 22050.
  EXPECT_NEAR(clip.DurationSeconds(), GetParam().make(Synth()).DurationSeconds(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, SynthClipTest,
    ::testing::Values(ClipCase{"rope_snap", &Synth::RopeSnap, 0.4, 0.8, 0.95f},
                      ClipCase{"ball_drop", &Synth::BallDrop, 0.05, 0.2, 0.5f},
                      ClipCase{"sale_chime", &Synth::SaleChime, 0.8, 2.0, 0.95f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The frequency, among those listed, with the most power between from and to seconds.
double LoudestOf(const AudioClip& clip, std::initializer_list<double> frequencies, double from, double to) {
  // Copying the clip keeps its sample rate, which PowerAt needs; only the samples are cut down.
  // The start must lie within the clip, as only the end is limited to its length.
  AudioClip window = clip;
  const auto begin = static_cast<std::size_t>(from * clip.sampleRate);
  const auto end = std::min(clip.samples.size(), static_cast<std::size_t>(to * clip.sampleRate));
  window.samples.assign(clip.samples.begin() + static_cast<std::ptrdiff_t>(begin),
                        clip.samples.begin() + static_cast<std::ptrdiff_t>(end));
  // Starting below zero lets the first frequency win even without any power; on a tie the one
  // listed earlier stays.
  double best = 0.0, bestPower = -1.0;
  for (double f : frequencies) {
    const double power = PowerAt(window, f, to - from);
    if (power > bestPower) {
      best = f;
      bestPower = power;
    }
  }
  return best;
}

TEST(SynthTest, SnapNoiseFollowsTheSeed) {
  EXPECT_NE(Synth(48000, 1).RopeSnap().samples, Synth(48000, 2).RopeSnap().samples);
}

TEST(SynthTest, TheDropIsQuieterAndShorterThanTheSnap) {
  const Synth synth;
  EXPECT_LT(Peak(synth.BallDrop()) * 2.0f, Peak(synth.RopeSnap()));
  EXPECT_LT(synth.BallDrop().DurationSeconds() * 3.0f, synth.RopeSnap().DurationSeconds());
}

TEST(SynthTest, TheSnapHasWeight) {
  // Most of its power lies low, under 120 Hz, and it lingers: a tenth of a second in it still
  // booms well above the drop's whole body.
  const Synth synth;
  const AudioClip snap = synth.RopeSnap();
  EXPECT_GT(PowerAt(snap, 60.0, 0.2), 10.0 * PowerAt(snap, 3000.0, 0.2));
  EXPECT_GT(PowerAt(snap, 70.0, 0.1), 50.0 * PowerAt(synth.BallDrop(), 70.0, 0.1));
  // The window starts 0.1 s in, so it measures what lingers and not the attack.
  EXPECT_EQ(LoudestOf(snap, {50.0, 100.0, 400.0, 1500.0, 4000.0}, 0.1, 0.3), 50.0);
}

TEST(SynthTest, TheDropIsSoftAndFallsInPitch) {
  const AudioClip drop = Synth().BallDrop();
  EXPECT_GT(PowerAt(drop, 500.0, 0.06), 1000.0 * PowerAt(drop, 8000.0, 0.06));  // nothing bright
  // A window of 0.01 s separates frequencies only about 100 Hz apart, so the test asks just that
  // the early pitch is above the late one, not for exact values.
  const double early = LoudestOf(drop, {360.0, 450.0, 560.0, 620.0}, 0.0, 0.01);
  const double late = LoudestOf(drop, {360.0, 450.0, 560.0, 620.0}, 0.03, 0.06);
  EXPECT_GT(early, late);
}

TEST(SynthTest, TheChimeRisesLikeAReward) {
  // Its notes climb a major chord, C6 to C7, one after another.
  const AudioClip chime = Synth().SaleChime();
  const std::initializer_list<double> chord = {1046.5, 1318.5, 1568.0, 2093.0};
  // LoudestOf returns one of the listed numbers unchanged, so exact comparison is fine. The
  // windows leave gaps between them, and in each the new note has to outweigh whatever still rings
  // from the earlier ones.
  EXPECT_EQ(LoudestOf(chime, chord, 0.0, 0.07), 1046.5);
  EXPECT_EQ(LoudestOf(chime, chord, 0.08, 0.145), 1318.5);
  EXPECT_EQ(LoudestOf(chime, chord, 0.155, 0.22), 1568.0);
  EXPECT_EQ(LoudestOf(chime, chord, 0.3, 0.8), 2093.0);
}

}  // namespace
