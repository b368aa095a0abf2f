#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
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

double Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (float s : clip.samples) sum += static_cast<double>(s) * static_cast<double>(s);
  return clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// Power of one frequency in the first `seconds` of the clip (Goertzel), per sample.
double PowerAt(const AudioClip& clip, double frequency, double seconds) {
  const auto n = std::min(clip.samples.size(), static_cast<std::size_t>(seconds * clip.sampleRate));
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / clip.sampleRate);
  double previous = 0.0, beforePrevious = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double current = static_cast<double>(clip.samples[i]) + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
  return n == 0 ? 0.0 : power / static_cast<double>(n * n);
}

struct ClipCase {
  const char* name;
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
  EXPECT_EQ(GetParam().make(Synth(48000, 7)).samples, GetParam().make(Synth(48000, 7)).samples);
}

TEST_P(SynthClipTest, FollowsTheSampleRate) {
  const AudioClip clip = GetParam().make(Synth(22050));
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_NEAR(clip.DurationSeconds(), GetParam().make(Synth()).DurationSeconds(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, SynthClipTest,
    ::testing::Values(ClipCase{"rope_snap", &Synth::RopeSnap, 0.15, 0.5, 0.95f},
                      ClipCase{"ball_tick", &Synth::BallTick, 0.03, 0.15, 0.5f},
                      ClipCase{"sale_chime", &Synth::SaleChime, 0.8, 2.0, 0.95f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SynthTest, SnapNoiseFollowsTheSeed) {
  EXPECT_NE(Synth(48000, 1).RopeSnap().samples, Synth(48000, 2).RopeSnap().samples);
}

TEST(SynthTest, TickIsQuieterThanTheSnap) {
  const Synth synth;
  EXPECT_LT(Peak(synth.BallTick()) * 2.0f, Peak(synth.RopeSnap()));
}

TEST(SynthTest, SnapHasALowThumpUnderItsBurst) {
  const Synth synth;
  EXPECT_GT(PowerAt(synth.RopeSnap(), 70.0, 0.1), 50.0 * PowerAt(synth.BallTick(), 70.0, 0.1));
}

TEST(SynthTest, TickHasNothingHighUp) {
  const AudioClip tick = Synth().BallTick();
  EXPECT_GT(PowerAt(tick, 1250.0, 0.05), 1000.0 * PowerAt(tick, 12000.0, 0.05));
}

TEST(SynthTest, ChimeRingsAtItsBellPartials) {
  const AudioClip chime = Synth().SaleChime();
  const double between = PowerAt(chime, 1600.0, 0.5);
  EXPECT_GT(PowerAt(chime, 880.0, 0.5), 100.0 * between);
  EXPECT_GT(PowerAt(chime, 880.0 * 2.76, 0.5), 10.0 * between);
}

}  // namespace
