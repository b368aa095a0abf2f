// The game's own ads say nothing the game does not give: a rewarded ad grants nothing, so no
// line on the screen while it is up promises coins or any other reward.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/stored_keys.h"
#include "sdk/ads/ad_network.h"
#include "services/ad_rewarded.h"
#include "support/game_test.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// Works on its own copy, so the caller's line keeps its case for the failure message. The unsigned
// char matters: std::tolower is undefined for negative values, which bytes of non-ASCII text can
// be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST_F(ShopTest, TheRewardedHouseAdPromisesNothingAndGrantsNothing) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 500);
  AdRewarded& rewarded = Only<AdRewarded>();
  // Rewarded() can be null, so it is tested before IsLoaded() is asked.
  ASSERT_TRUE(services_testing::TickUntil(eng(), [&] { return rewarded.Rewarded() && rewarded.Rewarded()->IsLoaded(); }));
  Frames(1);
  // The baseline for the last check, read before the ad is shown.
  const std::int32_t cash = ui().TotalCash();
  rewarded.ShowRewarded();
  services_testing::DeliverAdEvents(eng());
  Frames(2);
  const auto shown = sdk::ads::AdNetwork::ShowingAd();
  ASSERT_TRUE(shown.has_value());
  ASSERT_EQ(shown->format, sdk::ads::AdFormat::Rewarded);
  std::vector<std::string> lines;
  for (const engine::TextLabel* label : eng().GetScene().FindAll<engine::TextLabel>())
    if (label->object().IsOnInTree() && !label->text.empty()) lines.push_back(label->text);
  // With no lines collected, the loop below would pass without checking a word.
  ASSERT_FALSE(lines.empty());
  // Matches substrings in lower case: "Free" fails, but so would "window", through "win".
  for (const std::string& line : lines)
    for (const char* promise : {"earn", "reward", "coin", "free", "win", "bonus", "prize", "gift"})
      EXPECT_EQ(Lower(line).find(promise), std::string::npos) << "\"" << line << "\" promises what is not given";

  ASSERT_TRUE(sdk::ads::AdNetwork::CloseShowingAd());
  // The close's events are delivered before the cash is compared, so a grant made on closing would
  // show.
  services_testing::DeliverAdEvents(eng());
  Frames(2);
  EXPECT_FALSE(sdk::ads::AdNetwork::ShowingAd().has_value());
  EXPECT_EQ(ui().TotalCash(), cash) << "watching granted cash after all";
}

}  // namespace
}  // namespace shop_testing
