// The settings panel: the sound and haptics switches, their stored keys, and the panel itself.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/stored_keys.h"
#include "support/case_name.h"
#include "support/game_test.h"
#include "support/temp_folder.h"
#include "ui/notice_panel.h"
#include "ui/privacy_notice.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// Checks that the two switches, their stored keys, the engine's mute and haptics state and the
// panel's visibility agree. A test launches the game, may seed the store before the first Frames
// call so that the start reads the seeded value, then opens the panel and compares everything
// through ExpectSwitches. That check needs the panel open, as a button inside a closed panel
// doesn't count as shown. The two keys run in opposite senses: 1 under the sound key means muted,
// while a value other than 0 under the haptics key means on. The later tests use real presses,
// which also prove what covers what.
class SettingsPanelTest : public ShopTest {
 protected:
  // Exactly one button and one image of each switch shows, the pair of its state.
  void ExpectSwitches(bool soundOn, bool hapticsOn) {
    // The sound button that shows while sound is on is openSoundButton, and using it mutes;
    // closeSoundButton takes its place while muted and brings the sound back.
    EXPECT_EQ(Shown(ui().openSoundButton), soundOn);
    EXPECT_EQ(Shown(ui().soundOnImage), soundOn);
    EXPECT_EQ(Shown(ui().closeSoundButton), !soundOn);
    EXPECT_EQ(Shown(ui().soundOffImage), !soundOn);
    EXPECT_EQ(ui().audioSourceSound->Mute(), !soundOn);
    EXPECT_EQ(ui().audioSourceMusic->Mute(), !soundOn);
    // The haptics pair is named the other way round from the sound pair: closeHapticButton shows
    // while haptics are on and turns them off.
    EXPECT_EQ(Shown(ui().closeHapticButton), hapticsOn);
    EXPECT_EQ(Shown(ui().hapticOnImage), hapticsOn);
    EXPECT_EQ(Shown(ui().openHapticButton), !hapticsOn);
    EXPECT_EQ(Shown(ui().hapticOffImage), !hapticsOn);
    EXPECT_EQ(eng().Haptics().Enabled(), hapticsOn);
  }
  // The panel open, so its switches can be seen.
  void OpenPanel() {
    ui().OpenSettings();
    Frames(1);
  }
};

TEST_F(SettingsPanelTest, AFirstStartStoresHapticsOnAndLeavesTheSoundUnstored) {
  Launch();
  Frames(1);
  EXPECT_EQ(prefs().GetInt(keys::kHaptic), 1);
  // A missing sound key counts as sound on, which the switches confirm below; the haptics key is
  // written as 1 by the first frame.
  EXPECT_FALSE(prefs().HasKey(keys::kSound));
  OpenPanel();
  ExpectSwitches(true, true);
}

TEST_F(SettingsPanelTest, AStoredMuteSilencesTheSourcesButLeavesTheListenerVolume) {
  Launch();
  prefs().SetInt(keys::kSound, 1);
  // 0.7 is neither the 0 nor the 1 that the sound switch sets, so a start that touched the
  // listener volume would be noticed.
  eng().Mixer().SetListenerVolume(0.7f);
  Frames(1);
  OpenPanel();
  ExpectSwitches(false, true);
  EXPECT_EQ(eng().Mixer().ListenerVolume(), 0.7f);
}

struct StoredHapticCase {
  const char* name;
  int stored;
  bool on;
  friend void PrintTo(const StoredHapticCase& c, std::ostream* out) { *out << c.name; }
};

class StoredHapticTest : public SettingsPanelTest, public ::testing::WithParamInterface<StoredHapticCase> {};

TEST_P(StoredHapticTest, AnyNonZeroValueMeansOnAndIsStoredAgainAsItWas) {
  Launch();
  prefs().SetInt(keys::kHaptic, GetParam().stored);
  Frames(1);
  // The start writes back the value it read and doesn't reduce it to 1: a stored 5 stays 5 and -1
  // stays -1.
  EXPECT_EQ(prefs().GetInt(keys::kHaptic), GetParam().stored);
  OpenPanel();
  ExpectSwitches(true, GetParam().on);
}

// Five would fail a test for equality with 1, and Negative a test for being above 0; Zero is the
// one case that means off.
INSTANTIATE_TEST_SUITE_P(Values, StoredHapticTest,
                         ::testing::Values(StoredHapticCase{"Five", 5, true}, StoredHapticCase{"One", 1, true},
                                           StoredHapticCase{"Zero", 0, false}, StoredHapticCase{"Negative", -1, true}),
                         test_support::CaseName{});

TEST_F(SettingsPanelTest, MutingThenUnmutingLeavesTheSoundOnAtFullVolume) {
  Launch();
  Frames(1);
  OpenPanel();
  // The switch does more than a mute read at the start: besides muting both sources it sets the
  // listener volume, 0 here and 1 on the way back.
  ui().OpenSound();
  EXPECT_EQ(prefs().GetInt(keys::kSound), 1);
  EXPECT_EQ(eng().Mixer().ListenerVolume(), 0.0f);
  ExpectSwitches(false, true);
  ui().CloseSound();
  EXPECT_EQ(prefs().GetInt(keys::kSound), 0);
  EXPECT_EQ(eng().Mixer().ListenerVolume(), 1.0f);
  ExpectSwitches(true, true);
}

TEST_F(SettingsPanelTest, TheHapticsSwitchStoresItsStateAndSilencesThePresets) {
  Launch();
  Frames(1);
  OpenPanel();
  // No frame runs between the call and the checks, so the store, the buttons and the engine's
  // haptics must all change within the call.
  ui().CloseHaptic();
  EXPECT_EQ(prefs().GetInt(keys::kHaptic), 0);
  ExpectSwitches(true, false);
  ui().OpenHaptic();
  EXPECT_EQ(prefs().GetInt(keys::kHaptic), 1);
  ExpectSwitches(true, true);
}

TEST_F(SettingsPanelTest, OpeningBlocksOnlyTheSettingsButtonAndClosingSetsTheGameRunning) {
  Launch();
  Frames(1);
  EXPECT_FALSE(ui().settingsPanel->IsOnInTree());
  ui().OpenSettings();
  EXPECT_TRUE(ui().settingsPanel->IsOnInTree());
  EXPECT_FALSE(ui().settingsButton->acceptsPresses);
  EXPECT_TRUE(ui().closeSettingsButton->acceptsPresses);  // the panel's own buttons stay usable
  EXPECT_TRUE(ui().openSoundButton->acceptsPresses);
  EXPECT_EQ(eng().GetTime().TimeScale(), 1.0f);  // the game is not paused
  // Opening leaves the time scale at 1, so it is set to 0 by hand; otherwise the last check would
  // pass even if closing did nothing to it.
  eng().GetTime().SetTimeScale(0.0f);
  ui().CloseSettings();
  EXPECT_FALSE(ui().settingsPanel->IsOnInTree());
  EXPECT_TRUE(ui().settingsButton->acceptsPresses);
  EXPECT_EQ(eng().GetTime().TimeScale(), 1.0f);
}

TEST_F(SettingsPanelTest, PressesOnThePanelsButtonsSwitchAndThePanelCoversTheShop) {
  Launch();
  Frames(2);
  ASSERT_TRUE(Press(ui().settingsButton));
  EXPECT_TRUE(ui().settingsPanel->IsOnInTree());
  EXPECT_FALSE(Press(ui().sellButton));  // under the panel
  ASSERT_TRUE(Press(ui().openSoundButton));
  // Each press swaps a button for its partner, so turning the switches back needs the other button
  // of each pair.
  ASSERT_TRUE(Press(ui().closeHapticButton));
  ExpectSwitches(false, false);
  ASSERT_TRUE(Press(ui().closeSoundButton));
  ASSERT_TRUE(Press(ui().openHapticButton));
  ExpectSwitches(true, true);
  // The privacy notice opens over the panel and closes back to it.
  ASSERT_TRUE(Press(ui().privacyPolicyButton));
  NoticePanel& privacy = *Only<PrivacyNotice>().notice;
  EXPECT_TRUE(privacy.Showing());
  EXPECT_FALSE(Press(ui().closeSettingsButton));  // under the notice
  ASSERT_TRUE(Press(privacy.closeButton));
  EXPECT_FALSE(privacy.Showing());
  EXPECT_TRUE(ui().settingsPanel->IsOnInTree());
  ASSERT_TRUE(Press(ui().closeSettingsButton));
  EXPECT_FALSE(ui().settingsPanel->IsOnInTree());
  // The settings button was blocked while the panel was open, so a press that lands proves the
  // block is lifted.
  EXPECT_TRUE(Press(ui().settingsButton));
}

TEST_F(SettingsPanelTest, ThePrivacyNoticeSaysWhatIsRecordedWhereAndHowToClearIt) {
  const test_support::TempFolder folder;
  // The launch gets a real folder so that the notice has a known path to name; the "Kept in: "
  // text below is built from the same path.
  Launch(folder.Path());
  Frames(2);
  ui().OpenSettings();
  ASSERT_TRUE(Press(ui().privacyPolicyButton));
  const NoticePanel& privacy = *Only<PrivacyNotice>().notice;
  ASSERT_TRUE(privacy.Showing());
  const std::string text = privacy.Text();
  for (const std::string& told : {std::string(PrivacyNotice::kTitle), std::string("analytics.jsonl"),
                                  std::string("social.jsonl"), std::string("house ads"),
                                  "Kept in: " + folder.Path().string(), std::string("To clear it: delete that folder")})
    EXPECT_NE(text.find(told), std::string::npos) << "missing " << told << " in\n" << text;
  // Every line is on screen (the panel has room for them all).
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
            static_cast<std::ptrdiff_t>(PrivacyNotice::Lines("", "").size()));
}

}  // namespace
}  // namespace shop_testing
