// What the player hears and feels at a spawn, a tap, a tear and a sale: the mixer's output
// compared sample for sample with the clip the scene gives that moment, played alone at its
// volume (both mixers seeded alike, so a clip that varies from play to play varies the same),
// and the haptic presets as the haptics switch lets them through.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/mixer.h"
#include "gameplay/rope.h"
#include "gameplay/sound_manager.h"
#include "support/game_test.h"

namespace shop_testing {

using ShopTest = test_support::GameTest;

namespace {

constexpr std::uint32_t kVariationSeed = 12345;

class FeedbackTest : public ShopTest {
 protected:
  void SetUp() override {
    Launch();
    ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls && balls().LiveBallCount() > 0; }));
    sound = &Only<SoundManager>();
    for (const auto& clip : {sound->ropeCutSound, sound->ballDropSound, sound->ballSellSound})
      frames = std::max(frames, static_cast<int>(clip->samples.size()) + 1);
  }

  // The next `frames` of the game's mixer output; everything started so far plays out in them.
  std::vector<float> Heard() {
    std::vector<float> out(static_cast<std::size_t>(frames * eng().Mixer().Channels()));
    eng().Mixer().Mix(out.data(), frames);
    return out;
  }
  // The same span of a mixer that plays nothing but `clip` at `volume`, or nothing at all.
  std::vector<float> Alone(const engine::AudioClipPtr& clip, float volume) {
    audio::Mixer mixer(eng().Mixer().SampleRate(), eng().Mixer().Channels());
    mixer.SeedVariation(kVariationSeed);
    if (clip) mixer.PlayOneShot(mixer.CreateSource(), clip, volume);
    std::vector<float> out(static_cast<std::size_t>(frames * mixer.Channels()));
    mixer.Mix(out.data(), frames);
    return out;
  }
  std::uint64_t Played(haptics::Preset preset) { return eng().Haptics().PlayedCount(preset); }

  SoundManager* sound = nullptr;
  int frames = 0;
};

::testing::AssertionResult SameSound(const std::vector<float>& heard, const std::vector<float>& expected) {
  const auto [a, b] = std::mismatch(heard.begin(), heard.end(), expected.begin(), expected.end());
  if (a == heard.end() && b == expected.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "samples differ from index " << (a - heard.begin());
}

TEST_F(FeedbackTest, EachMomentPlaysItsOwnClipAndHaptic) {
  struct Moment {
    const char* name;
    std::function<void()> happen;
    engine::AudioClipPtr clip;
    float volume;
    std::uint64_t soft, heavy;  // presets played
  };
  // One ball from the stream, in its own frame.
  const auto spawnOne = [&] {
    manager().canSpawnBalls = true;
    const std::size_t before = balls().balls.size();
    ASSERT_TRUE(TapUntil([&] { return balls().balls.size() > before; }, 120));
    ASSERT_EQ(balls().balls.size(), before + 1);
  };
  const Moment moments[] = {
      {"spawn", spawnOne, sound->ballDropSound, sound->ballDropSoundVolume, 1, 0},
      {"tap",
       [&] {
         Tap();
         Frames(1);
       },
       nullptr, 0.0f, 0, 0},
      {"tear",
       [&] {
         Rope& rope = *manager().CurrentRope()->object().Find<Rope>();
         manager().currentRopeId = rope.iD;
         balls().totalBallCountValue = rope.ropeResistance;
         const int cuts = manager().cutRopeCount;
         Frames(1);
         ASSERT_EQ(manager().cutRopeCount, cuts + 1);
       },
       sound->ropeCutSound, sound->ropeCutSoundVolume, 0, 1},
      {"sale", [&] { ui().SellBall(); }, sound->ballSellSound, sound->ballSellSoundVolume, 0, 0},
      {"no such sound", [&] { sound->PlaySoundClip(static_cast<SoundManager::SoundType>(3)); }, nullptr, 0.0f, 0, 0},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    manager().canSpawnBalls = false;  // no ball comes unless the moment brings one
    Heard();
    const std::uint64_t soft = Played(haptics::Preset::SoftImpact), heavy = Played(haptics::Preset::HeavyImpact);
    eng().Mixer().SeedVariation(kVariationSeed);
    moment.happen();
    EXPECT_TRUE(SameSound(Heard(), Alone(moment.clip, moment.volume)));
    EXPECT_EQ(Played(haptics::Preset::SoftImpact) - soft, moment.soft);
    EXPECT_EQ(Played(haptics::Preset::HeavyImpact) - heavy, moment.heavy);
  }
  EXPECT_EQ(log.CountOf("No Sound Played"), 1);
}

TEST_F(FeedbackTest, TheHapticsSwitchSilencesThePresetsButNotTheSound) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "haptics on" : "haptics off");
    if (on) {
      ui().OpenHaptic();
    } else {
      ui().CloseHaptic();
    }
    Heard();
    const std::uint64_t soft = Played(haptics::Preset::SoftImpact);
    const std::size_t before = balls().balls.size();
    eng().Mixer().SeedVariation(kVariationSeed);
    ASSERT_TRUE(TapUntil([&] { return balls().balls.size() > before; }, 120));
    EXPECT_TRUE(SameSound(Heard(), Alone(sound->ballDropSound, sound->ballDropSoundVolume)));
    EXPECT_EQ(Played(haptics::Preset::SoftImpact) - soft, on ? 1u : 0u);
  }
}

}  // namespace
}  // namespace shop_testing
