// The shop's prices, its greying, the purchase of ball kinds and the income upgrades.
#include <climits>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/preference_text.h"
#include "gameplay/stored_keys.h"
#include "support/case_name.h"
#include "support/game_test.h"
#include "support/temp_folder.h"
#include "ui/level_id_text.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// Runs the shop against its prices, limits and stored keys, and checks that the cash, the labels,
// the store, the log and the analytics lines agree. Tests usually launch, seed the store or the
// price multiplier before the first frames, and then call the shop's methods directly, so the
// methods' own checks are tested apart from the greying of the buttons. Amounts and counts must
// stop at the 32-bit maximum, as a wrapped value would be negative. Several tests use a folder and
// load the save again, to prove that what the game writes is accepted under its own key rules.
TEST(LevelIdTextTest, HasAtLeastFiveDigitsAfterTheSign) {
  // The sign comes on top of the five digits, so -7 gives six characters, and longer numbers
  // aren't cut. INT32_MIN is included because its positive counterpart doesn't fit in 32 bits, so
  // negating it before formatting would overflow.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {1, "00001"},  {7, "00007"},   {0, "00000"},           {12345, "12345"},
      {123456, "123456"}, {-7, "-00007"}, {INT32_MIN, "-2147483648"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(LevelIdText(level), text) << level;
}

TEST_F(ShopTest, AFirstStartStoresTheShopsKeysButNoCash) {
  Launch();
  Frames(1);
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 1);
  EXPECT_EQ(prefs().GetInt(keys::kBallBuyCount), 0);
  EXPECT_EQ(prefs().GetInt(keys::kIncomeUpgradeLevel), 0);
  // This is the last step's size, not the next one's: the first upgrade from a fresh store adds
  // 0.2, as the FreshStore case below shows.
  EXPECT_EQ(prefs().GetFloat(keys::kIncomeIncreaseAmount), 0.02f);
  EXPECT_FALSE(prefs().HasKey(keys::kTotalCash));
  EXPECT_EQ(ui().currencyText->text, "0");
  // The label counts from 1 while the stored upgrade count starts at 0, so the label is one ahead.
  EXPECT_EQ(ui().incomeUpgradeLevelText->text, "Lvl 1");
  EXPECT_EQ(ui().versionNumber->text, "V." + eng().App().version);
}

TEST_F(ShopTest, TheBallPriceGrowsWithTheSquareOfTheKind) {
  Launch();
  ui().ballCostMultiplier = 10;
  // The price is the multiplier times the square of the kind plus 2: kind 0 gives 10 * 2 * 2 = 40,
  // and kind 18 gives 10 * 20 * 20 = 4000.
  const std::vector<std::pair<std::int32_t, std::int32_t>> kindAndPrice = {{0, 40}, {1, 90}, {2, 160}, {18, 4000}};
  for (const auto& [kind, price] : kindAndPrice) EXPECT_EQ(ui().GetBuyAbleBallCost(kind), price) << kind;
  // Kind 18 would now cost 10,000,000 * 400 = 4,000,000,000, above the maximum of 2,147,483,647.
  ui().ballCostMultiplier = 10'000'000;
  EXPECT_EQ(ui().GetBuyAbleBallCost(18), INT32_MAX) << "stops at the 32-bit maximum";
  // Asked a second time so that the count below proves the log line is written once and not on
  // each call.
  EXPECT_EQ(ui().GetBuyAbleBallCost(18), INT32_MAX);
  EXPECT_EQ(log.CountOf("The ball price has reached the 32-bit limit and stays at 2147483647"), 1);
}

// Savings near the 32-bit maximum: the sales' cash (itself worth more than the maximum) stops
// there, in the store too, and the log says so once.
TEST_F(ShopTest, CashStopsAtTheThirtyTwoBitMaximum) {
  Launch();
  // This leaves room for 83,647 more, far less than one sale brings in.
  prefs().SetInt(keys::kTotalCash, 2'147'400'000);
  prefs().SetFloat(keys::kIncome, 300'000'000.0f);
  // The first sale reaches the limit and the second starts from it, so the cash must hold there
  // and the log must not repeat itself.
  for (int sale = 0; sale < 2; ++sale) {
    ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls && balls().LiveBallCount() > 0; }));
    // Ten balls at 300 million make 3,000,000,000, so the sale's own worth has to be limited
    // before it is added to the cash.
    EXPECT_EQ(balls().CalculateBallToCash(), INT32_MAX) << "ten balls of 300 million";
    ui().SellBall();
    EXPECT_EQ(ui().TotalCash(), INT32_MAX);
    EXPECT_EQ(prefs().GetInt(keys::kTotalCash), INT32_MAX);
  }
  // The cash and the store are right as soon as SellBall returns; the label is read after a frame.
  Frames(1);
  EXPECT_EQ(ui().currencyText->text, "2147483647");
  EXPECT_EQ(log.CountOf("The cash has reached the 32-bit limit and stays at 2147483647"), 1);
}

// A stored cash and income price below 0. Games from before the save's checksum let amounts run
// past the maximum and stored them wrapped round below 0: such a save stands for the maximum. In a
// save with a checksum a negative amount is damage: it is left out, and the shop starts afresh.
struct NegativeAmountCase {
  const char* name;
  bool checksummed;
  std::int32_t cash;       // what the shop then shows and stores
  std::int32_t incomePrice;
  const char* warning;  // part of the one warning
  friend void PrintTo(const NegativeAmountCase& c, std::ostream* out) { *out << c.name; }
};

class NegativeAmountTest : public ShopTest, public ::testing::WithParamInterface<NegativeAmountCase> {};

TEST_P(NegativeAmountTest, IsTheMaximumBeforeTheChecksumAndDamageAfterIt) {
  const NegativeAmountCase& c = GetParam();
  const test_support::TempFolder folder;
  engine::StoredValues values;
  // The cash is 2,147,802,588 wrapped round: subtracting 4,294,967,296 gives -2,147,164,708. The
  // level of 3 is sound and must survive in both cases, which shows that the rest of the save is
  // kept.
  values.ints = {{keys::kTotalCash, -2'147'164'708}, {keys::kIncomeUpgradeCost, -5}, {keys::kLevel, 3}};
  nlohmann::json save = nlohmann::json::parse(engine::WritePreferenceText(values));
  // The checksum is written for these very values, so in the other case it is the range of the
  // amounts that counts as damage, not a mismatch. Erasing the entry gives the older form.
  if (!c.checksummed) save.erase("checksum");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // Launch reads it.
  std::ofstream(folder.Path() / "prefs.json") << save.dump();
  Launch(folder.Path());
  Frames(2);
  EXPECT_EQ(ui().TotalCash(), c.cash);
  EXPECT_EQ(ui().currencyText->text, std::to_string(c.cash));
  EXPECT_EQ(manager().incomeUpgradeCost, c.incomePrice);
  // A price at the maximum is the end of the upgrades, and the plate says so.
  EXPECT_EQ(ui().incomeUpgradeCostText->text,
            c.incomePrice == INT32_MAX ? std::string(UiSettings::kNoMoreIncomeUpgrades) : std::to_string(c.incomePrice));
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 3);
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  // Two amounts are negative, yet a single warning is expected.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
  // Only the save with a checksum is treated as damaged and leaves a copy under this name; a
  // wrapped amount is put right without one.
  EXPECT_EQ(std::filesystem::exists(folder.Path() / "prefs.json.damaged-1"), c.checksummed);
  Quit();
  // Clears the warning of the launch above, so that the lines checked next come from the reload
  // alone.
  log.Clear();
  engine::PreferenceStore reloaded(folder.Path(), keys::Rules());
  EXPECT_TRUE(log.Lines().empty()) << "what the game wrote loads without a word";
  EXPECT_EQ(reloaded.GetInt(keys::kTotalCash), c.checksummed ? 0 : INT32_MAX);
}

// With a checksum the shop falls back to a fresh start's values: no cash, and 10 as the price of
// the first upgrade.
INSTANTIATE_TEST_SUITE_P(
    Saves, NegativeAmountTest,
    ::testing::Values(NegativeAmountCase{"FromBeforeTheChecksum", false, INT32_MAX, INT32_MAX, "wrapped round below 0"},
                      NegativeAmountCase{"WithAChecksum", true, 0, 10, "\"TotalCash\" is outside 0 to 2147483647"}),
    test_support::CaseName());

// Writes a save as the game would, checksum and all, holding `ints`.
void WriteSave(const std::filesystem::path& folder, std::map<std::string, std::int32_t, std::less<>> ints) {
  engine::StoredValues values;
  values.ints = std::move(ints);
  std::ofstream(folder / "prefs.json") << engine::WritePreferenceText(values);
}

// A damaged save can pair 19 kinds bought with kind 0 (its "BallMassId" of 59 is left out). The
// purchase then gives the last kind, and the count stays among the kinds: what the game stores
// loads again without a word.
TEST_F(ShopTest, APurchaseNeverStoresACountOrAKindOutsideTheKinds) {
  const test_support::TempFolder folder;
  // The kinds end at 19, so 59 is out of range and dropped while the count of 19 is kept. That is
  // how the two come to disagree.
  WriteSave(folder.Path(), {{keys::kBallBuyCount, 19}, {keys::kBallMassId, 59}, {keys::kTotalCash, 1'000'000}});
  Launch(folder.Path());
  ui().ballCostMultiplier = 10;
  Frames(2);
  // The mismatch has to exist before the purchase, or the checks below would prove nothing about
  // it.
  ASSERT_EQ(balls().ballMassId, 0);
  ui().BuyBall();
  // One purchase goes from kind 0 straight to 19, because the new kind follows the count and not
  // the kind owned before. The count stays at 19, since 20 would be outside the kinds.
  EXPECT_EQ(balls().ballMassId, 19);
  EXPECT_EQ(ui().BallBuyCount(), 19);
  EXPECT_EQ(prefs().GetInt(keys::kBallBuyCount), 19);
  EXPECT_EQ(prefs().GetInt(keys::kBallMassId), 19);
  Quit();
  log.Clear();
  const engine::PreferenceStore reloaded(folder.Path(), keys::Rules());
  // The text after the check is evaluated only when it fails, so front() isn't called on an empty
  // list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  EXPECT_EQ(reloaded.GetInt(keys::kBallBuyCount), 19);
}

// Counts of sales (the stored level) and of income upgrades stop at the 32-bit maximum instead of
// wrapping round to a value the save may not hold.
TEST_F(ShopTest, CountsStopAtTheThirtyTwoBitMaximum) {
  Launch();
  prefs().SetInt(keys::kLevel, INT32_MAX);
  prefs().SetInt(keys::kIncomeUpgradeLevel, INT32_MAX);
  // The upgrade needs cash to go through; without it the level would stay put for lack of money
  // and not because of the limit.
  prefs().SetInt(keys::kTotalCash, INT32_MAX);
  Frames(2);
  ui().IncomeUpgrade();
  ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls && balls().LiveBallCount() > 0; }));
  ui().SellBall();
  Frames(1);
  EXPECT_EQ(prefs().GetInt(keys::kLevel), INT32_MAX);
  EXPECT_EQ(prefs().GetInt(keys::kIncomeUpgradeLevel), INT32_MAX);
  // The label is normally one above the stored count; at the maximum it shows the maximum itself,
  // as adding 1 would overflow.
  EXPECT_EQ(ui().incomeUpgradeLevelText->text, "Lvl 2147483647");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

// Zero is the edge of the rule for wrapped amounts: values below 0 are taken as wrapped, while 0
// is kept as it is and brings no warning.
TEST_F(ShopTest, AStoredCashOrPriceOfZeroIsNoWrap) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 0);
  prefs().SetInt(keys::kIncomeUpgradeCost, 0);
  Frames(2);
  EXPECT_EQ(ui().TotalCash(), 0);
  EXPECT_EQ(prefs().GetInt(keys::kTotalCash), 0);
  // A stored price of 0 stays 0 and isn't replaced by the 10 of a fresh start.
  EXPECT_EQ(manager().incomeUpgradeCost, 0);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(ShopTest, TheIncomePriceStopsAtTheThirtyTwoBitMaximum) {
  Launch();
  // The second upgrade costs 150 and each later one twice the one before, so the 25th costs 150 *
  // 2^23 = 1,258,291,200. That still fits in 32 bits, but its double, 2,516,582,400, doesn't.
  constexpr std::int32_t kPrice24 = 150 << 23;  // the price of upgrade 25
  prefs().SetInt(keys::kTotalCash, INT32_MAX);
  prefs().SetInt(keys::kIncomeUpgradeLevel, 24);
  prefs().SetInt(keys::kIncomeUpgradeCost, kPrice24);
  Frames(2);
  ui().IncomeUpgrade();
  Frames(1);
  // The upgrade is paid at the old price; the limited price applies from the next one on.
  EXPECT_EQ(ui().TotalCash(), INT32_MAX - kPrice24);
  EXPECT_EQ(manager().incomeUpgradeCost, INT32_MAX);
  EXPECT_EQ(prefs().GetInt(keys::kIncomeUpgradeCost), INT32_MAX);
  EXPECT_EQ(ui().incomeUpgradeCostText->text, "MAX") << "a price no cash can pay says so";
  EXPECT_EQ(log.CountOf("The income upgrade price has reached the 32-bit limit and stays at 2147483647"), 1);
}

struct CashCase {
  const char* name;
  std::int32_t cash;
  bool available;
  friend void PrintTo(const CashCase& c, std::ostream* out) { *out << c.name; }
};

class ShopGreyingTest : public ShopTest, public ::testing::WithParamInterface<CashCase> {};

// Kind 0 costs 40 with a multiplier of 10; the income upgrade is stored at the same price.
TEST_P(ShopGreyingTest, AButtonIsAvailableOnlyWhileTheCashIsAboveItsPrice) {
  Launch();
  prefs().SetInt(keys::kTotalCash, GetParam().cash);
  prefs().SetInt(keys::kIncomeUpgradeCost, 40);  // the same price as the ball's
  ui().ballCostMultiplier = 10;
  Frames(2);
  // An available button's pictures are tinted white and the others take the panel's grey, so the
  // colour and acceptsPresses must change together.
  const engine::Color expected = GetParam().available ? engine::colors::kWhite : ui().greyColor;
  EXPECT_EQ(ui().buyBallButton->acceptsPresses, GetParam().available);
  for (const auto* grey : {&ui().buyAbleBallImageGrey, &ui().buyAbleBallImageGrey2, &ui().buyAbleBallImageGrey3})
    EXPECT_EQ((*grey)->color, expected);
  EXPECT_EQ(ui().incomeUpgradeButton->acceptsPresses, GetParam().available);
  for (const auto* grey : {&ui().incomeUpgradeImageGrey, &ui().incomeUpgradeImageGrey2, &ui().incomeUpgradeImageGrey3,
                           &ui().incomeUpgradeImageGrey4})
    EXPECT_EQ((*grey)->color, expected);
}

// Equal cash leaves the button grey, although BuyBall itself accepts a cash equal to the price, as
// a later test shows. The button's comparison is strict and the purchase's isn't.
INSTANTIATE_TEST_SUITE_P(AtThePrice, ShopGreyingTest,
                         ::testing::Values(CashCase{"Equal", 40, false}, CashCase{"OneAbove", 41, true},
                                           CashCase{"Below", 39, false}),
                         test_support::CaseName{});

TEST_F(ShopTest, BuyingTheNextKindPaysShowsTheNextPriceAndStoresEverything) {
  Launch();
  // One above the price of 40, so the button is available too, and 1 is left after paying.
  prefs().SetInt(keys::kTotalCash, 41);
  ui().ballCostMultiplier = 10;
  Frames(2);
  ui().BuyBall();
  Frames(1);
  EXPECT_EQ(ui().TotalCash(), 1);
  EXPECT_EQ(balls().ballMassId, 1);
  EXPECT_EQ(ui().buyAbleBallCostText->text, "90");
  EXPECT_EQ(ui().currencyText->text, "1");
  EXPECT_EQ(prefs().GetInt(keys::kTotalCash), 1);
  EXPECT_EQ(prefs().GetInt(keys::kBallBuyCount), 1);
  EXPECT_EQ(prefs().GetInt(keys::kBallMassId), 1);
  EXPECT_EQ(ui().mainBallImage->sprite, ui().ballSprites.at(1));
  EXPECT_EQ(ui().ballIdImage->sprite, ui().ballSprites.at(1));
  // The first two pictures show the kind now owned, 1, while this one shows the kind on offer, 2.
  EXPECT_EQ(ui().buyAbleBallImage->sprite, ui().ballSprites.at(2));
  ASSERT_EQ(analytics.Lines().size(), 1u);
  EXPECT_EQ(analytics.Lines()[0]["id"], "LevelID:Ball Upgrade Level:00001");
  // The value is one above the kind now owned, so the first purchase reports 2.
  EXPECT_EQ(analytics.Lines()[0]["value"], 2.0);
}

TEST_F(ShopTest, APurchaseAcceptsACashEqualToThePriceButNotLess) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 40);
  ui().ballCostMultiplier = 10;
  Frames(2);
  ui().BuyBall();  // 39 would not do
  EXPECT_EQ(ui().TotalCash(), 0);
  EXPECT_EQ(balls().ballMassId, 1);
  // With no cash left both calls must be refused without a trace: no change in cash, kind or
  // upgrade level, and no second analytics line.
  ui().BuyBall();
  ui().IncomeUpgrade();
  EXPECT_EQ(ui().TotalCash(), 0);
  EXPECT_EQ(balls().ballMassId, 1);
  EXPECT_EQ(ui().IncomeUpgradeLevel(), 0);
  EXPECT_EQ(analytics.Lines().size(), 1u);
}

TEST_F(ShopTest, TheBuyButtonShowsAtKind18AndHidesForGoodAtKind19) {
  Launch();
  prefs().SetInt(keys::kBallMassId, 18);
  prefs().SetInt(keys::kBallBuyCount, 18);
  // Kind 18 costs 10 * 20 * 20 = 4000, so this is the smallest cash that makes the button
  // available.
  prefs().SetInt(keys::kTotalCash, 4001);
  ui().ballCostMultiplier = 10;
  Frames(2);
  EXPECT_TRUE(Shown(ui().buyBallButton));
  EXPECT_TRUE(ui().buyBallButton->acceptsPresses);
  EXPECT_EQ(ui().buyAbleBallImage->sprite, ui().ballSprites.at(19)) << "the last kind is the one offered";
  ui().BuyBall();
  Frames(1);
  EXPECT_EQ(balls().ballMassId, 19);
  EXPECT_EQ(ui().TotalCash(), 1);
  EXPECT_FALSE(Shown(ui().buyBallButton));
  // Further frames make sure that the shop's regular refresh doesn't bring the button back.
  Frames(30);
  EXPECT_FALSE(Shown(ui().buyBallButton));
}

TEST_F(ShopTest, PastTheLastKindNothingIsSoldHoweverItIsAsked) {
  Launch();
  prefs().SetInt(keys::kBallMassId, 19);
  prefs().SetInt(keys::kBallBuyCount, 19);
  prefs().SetInt(keys::kTotalCash, 100000);
  Frames(2);
  ASSERT_EQ(ui().TotalCash(), 100000);
  // The button is hidden at the last kind, so the method is called directly; it has to refuse by
  // itself, without taking cash or raising the count.
  ui().BuyBall();
  Frames(1);
  EXPECT_EQ(balls().ballMassId, 19);
  EXPECT_EQ(ui().TotalCash(), 100000);
  EXPECT_EQ(prefs().GetInt(keys::kBallBuyCount), 19);
  EXPECT_TRUE(analytics.Lines().empty());
}

TEST_F(ShopTest, TheSellButtonIsGreyUntilThereAreEnoughBallsToSell) {
  Launch();
  Frames(2);
  // Makes sure the sale isn't possible yet, so that the grey below is seen for the right reason.
  ASSERT_FALSE(manager().canSellBalls);
  EXPECT_FALSE(ui().sellButton->acceptsPresses);
  for (const auto* grey : {&ui().sellButtonImageGrey, &ui().sellButtonImageGrey2, &ui().sellButtonImageGrey3})
    EXPECT_EQ((*grey)->color, ui().greyColor);
  ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls; }));
  // TapUntil returns as soon as the condition holds, so one more frame lets the button and its
  // pictures follow.
  Frames(1);
  EXPECT_TRUE(ui().sellButton->acceptsPresses);
  for (const auto* grey : {&ui().sellButtonImageGrey, &ui().sellButtonImageGrey2, &ui().sellButtonImageGrey3})
    EXPECT_EQ((*grey)->color, engine::colors::kWhite);
}

TEST_F(ShopTest, IncomeUpgradesCost10Then150ThenDouble) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 10000);
  Frames(2);
  std::vector<int> paid;
  for (int upgrade = 0; upgrade < 4; ++upgrade) {
    const std::int32_t before = ui().TotalCash();
    ui().IncomeUpgrade();
    // The price paid is measured as the drop in cash, so a charge that differed from the price
    // would be caught.
    paid.push_back(before - ui().TotalCash());
  }
  Frames(1);
  EXPECT_EQ(paid, (std::vector<int>{10, 150, 300, 600}));
  EXPECT_EQ(manager().incomeUpgradeCost, 1200);
  EXPECT_EQ(prefs().GetInt(keys::kIncomeUpgradeCost), 1200);
  EXPECT_EQ(ui().incomeUpgradeCostText->text, "1200");
  EXPECT_EQ(prefs().GetInt(keys::kIncomeUpgradeLevel), 4);
  EXPECT_EQ(ui().incomeUpgradeLevelText->text, "Lvl 5");
  // The four payments add up to 10 + 150 + 300 + 600 = 1060.
  EXPECT_EQ(prefs().GetInt(keys::kTotalCash), 10000 - 1060);
  EXPECT_EQ(ui().currencyText->text, std::to_string(10000 - 1060));
  const std::vector<nlohmann::json> lines = analytics.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3]["id"], "LevelID:Income Upgrade Level:00001");
  // Here the value equals the stored count of upgrades, 4, unlike a ball purchase, which reports
  // one more than the kind.
  EXPECT_EQ(lines[3]["value"], 4.0);
}

struct IncreaseCase {
  const char* name;
  // Without a value the key isn't seeded, and the step a first start stores, 0.02, stays in force.
  std::optional<float> storedAmount;
  std::vector<float> increases;
  const char* firstLine;  // the first increase as the log writes it
  friend void PrintTo(const IncreaseCase& c, std::ostream* out) { *out << c.name; }
};

class IncomeIncreaseTest : public ShopTest, public ::testing::WithParamInterface<IncreaseCase> {};

TEST_P(IncomeIncreaseTest, EachUpgradeAddsTheStepThatFollowsTheLastOne) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 100000);
  if (GetParam().storedAmount) prefs().SetFloat(keys::kIncomeIncreaseAmount, *GetParam().storedAmount);
  Frames(2);
  // Drops what the start logged, so that the first Info line read below belongs to the first
  // upgrade.
  log.Clear();
  std::vector<float> increases;
  for (std::size_t i = 0; i < GetParam().increases.size(); ++i) {
    const float before = manager().income;
    ui().IncomeUpgrade();
    // The step is found by subtracting two floats, which brings rounding; hence the tolerance of
    // 1e-5 below.
    increases.push_back(manager().income - before);
    EXPECT_EQ(prefs().GetFloat(keys::kIncome), manager().income);
  }
  ASSERT_EQ(increases.size(), GetParam().increases.size());
  for (std::size_t i = 0; i < increases.size(); ++i) EXPECT_NEAR(increases[i], GetParam().increases[i], 1e-5f) << i;
  // The store keeps the last step added, and the next step is chosen from it. It is compared
  // exactly, as it is the step itself and not a difference.
  EXPECT_EQ(prefs().GetFloat(keys::kIncomeIncreaseAmount), GetParam().increases.back());
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).at(0), std::string("Increased Income Amount: ") + GetParam().firstLine);
}

// Each step depends on the one before: 1.0 is followed by 0.5, 0.5 by 0.2, and 0.2 by itself. A
// stored 0.6 leads to 0.1, which leads back to 0.2, so a sequence settles at 0.2.
INSTANTIATE_TEST_SUITE_P(
    Steps, IncomeIncreaseTest,
    ::testing::Values(IncreaseCase{"FreshStore", std::nullopt, {0.2f, 0.2f, 0.2f}, "0.2"},
                      IncreaseCase{"AfterOne", 1.0f, {0.5f, 0.2f, 0.2f}, "0.5"},
                      IncreaseCase{"AfterAHalf", 0.5f, {0.2f, 0.2f}, "0.2"},
                      IncreaseCase{"AfterSixTenths", 0.6f, {0.1f, 0.2f}, "0.1"},
                      IncreaseCase{"AfterMoreThanOnePointTwo", 1.5f, {0.2f}, "0.2"}),
    test_support::CaseName{});

TEST_F(ShopTest, ThreeUpgradesFromAFreshStoreRaiseTheIncomeBySixTenths) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 1000);
  Frames(2);
  const float start = manager().income;
  // Three steps of 0.2 make 0.6, and the prices of 10, 150 and 300 come to 460, within the 1000
  // seeded.
  for (int i = 0; i < 3; ++i) ui().IncomeUpgrade();
  EXPECT_NEAR(manager().income - start, 0.6f, 1e-5f);
}

// What a new player's first launch stores (no kind bought, no upgrade, the first level) is a sound
// save under the game's own rules: the next launch loads it without a word.
TEST_F(ShopTest, TheSaveOfAFirstLaunchLoadsWithoutAWord) {
  const test_support::TempFolder folder;
  Launch(folder.Path());
  // Plays until a ball is live, so the save comes from a launch that was really played and not
  // just started.
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() > 0; }));
  Quit();
  log.Clear();
  Launch(folder.Path());
  Frames(2);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.json.damaged-1"));
  EXPECT_EQ(ui().BallBuyCount(), 0);
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 1);
}

TEST_F(ShopTest, ASecondLaunchContinuesWithTheSavedCashKindsAndLevels) {
  const test_support::TempFolder folder;
  Launch(folder.Path());
  prefs().SetInt(keys::kTotalCash, 5000);
  ui().ballCostMultiplier = 10;
  Frames(2);
  // The two kinds cost 40 and 90 and the upgrade 10, so 4860 of the 5000 is left to carry over.
  ui().BuyBall();
  ui().BuyBall();
  ui().IncomeUpgrade();
  ui().CloseHaptic();
  // Mutes the sound, in spite of its name; the last check expects the mute after the second
  // launch.
  ui().OpenSound();
  Frames(1);
  const std::int32_t cash = ui().TotalCash();
  const float income = manager().income;

  Launch(folder.Path());
  // The multiplier is set on the panel and not through the store, so it has to be set again for
  // the price of 160 below.
  ui().ballCostMultiplier = 10;
  Frames(2);
  EXPECT_EQ(ui().TotalCash(), cash);
  EXPECT_EQ(ui().currencyText->text, std::to_string(cash));
  EXPECT_EQ(balls().ballMassId, 2);
  EXPECT_EQ(ui().BallBuyCount(), 2);
  // One upgrade was bought, and incomeLevel is one above the number of upgrades, like the label.
  EXPECT_EQ(ui().incomeLevel, 2);
  // Compared exactly, so the float has to pass through the save file without loss.
  EXPECT_EQ(manager().income, income);
  EXPECT_EQ(manager().incomeUpgradeCost, 150);
  // Kind 2 is owned, and its price is 10 * 4 * 4 = 160.
  EXPECT_EQ(ui().buyAbleBallCostText->text, "160");
  EXPECT_FALSE(eng().Haptics().Enabled());
  EXPECT_TRUE(ui().audioSourceSound->Mute());
}

}  // namespace
}  // namespace shop_testing
