#include "audio/silent_drain.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 48000;

struct DrainCase {
  double step;  // seconds per Advance
  int steps;    // Advances that make exactly one second
  friend void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.steps << " per second"; }
};

class SilentDrainCases : public ::testing::TestWithParam<DrainCase> {};

// A one-second clip ends with the Advance that completes the second, not one before or after:
// frame fractions are carried (1/144 s is 333.33 frames), and a step that is a whole number of
// frames in theory (1/60 s) is not shortened by floating-point rounding.
TEST_P(SilentDrainCases, ASoundEndsWhenItsTimeIsUp) {
  audio::Mixer mixer(kRate, 2);
  const audio::SourceId source = mixer.CreateSource();
  const audio::AudioClip clip{"one second", kRate, std::vector<float>(kRate, 0.5f)};
  mixer.PlayOneShot(source, std::make_shared<const audio::AudioClip>(clip), 1.0f);
  audio::SilentDrain drain(mixer);
  for (int i = 0; i + 1 < GetParam().steps; ++i) drain.Advance(GetParam().step);
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  drain.Advance(GetParam().step);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, SilentDrainCases,
                         ::testing::Values(DrainCase{1.0 / 60.0, 60}, DrainCase{1.0 / 144.0, 144}, DrainCase{0.25, 4}),
                         [](const ::testing::TestParamInfo<DrainCase>& step) { return std::to_string(step.param.steps) + "PerSecond"; });

TEST(SilentDrainTest, NothingOrNegativeTimeMixesNothing) {
  audio::Mixer mixer(kRate, 2);
  const audio::SourceId source = mixer.CreateSource();
  const audio::AudioClip clip{"tick", kRate, std::vector<float>(10, 0.5f)};
  mixer.PlayOneShot(source, std::make_shared<const audio::AudioClip>(clip), 1.0f);
  audio::SilentDrain drain(mixer);
  drain.Advance(0.0);
  drain.Advance(-1.0);
  EXPECT_EQ(mixer.ActiveVoices(), 1);
}

}  // namespace
