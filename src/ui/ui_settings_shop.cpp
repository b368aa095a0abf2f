// The shop of UiSettings: its stored keys, prices, the sale, the ball purchase and the income
// upgrade. Cash and prices are 32-bit integers that stop at the 32-bit maximum.
#include "ui/ui_settings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/utility/float_text.h"
#include "framework/utility/wrapping_int32.h"
#include "game/player_manager.h"
#include "gameplay/amount_cap.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/stored_keys.h"
#include "sdk/analytics/analytics_sdk.h"
#include "services/service_advertisement.h"
#include "ui/level_id_text.h"

namespace keys = vesk::game::keys;
using vesk::framework::utility::TruncateToInt32;
using vesk::framework::utility::WrappingSub;

namespace {

// The increase amount stored on a first start; the first upgrade still reads the field's 0.
constexpr float kStoredIncomeIncreaseDefault = 0.02f;
// The outlook looks this many upgrades ahead: far more than it takes to add one to the pay.
constexpr int kOutlookUpgrades = 100;

// The increase that follows the last one.
float IncreaseAfter(float last) {
  // Each band excludes its lower bound and includes its upper one: 0.8 gives 0.1, and 0.5 falls
  // through to 0.2. A shop that starts from 0 gets 0.2, and 0.2 leads to 0.2 again, so each of its
  // upgrades adds the same amount.
  if (0.8f < last && last <= 1.2f) return 0.5f;
  if (0.5f < last && last <= 0.8f) return 0.1f;
  return 0.2f;
}

}  // namespace

// Loads the stored shop state into the fields. A missing key leaves its field at the initial 0;
// apart from the cash, a default is then written to the store, so later reads of the level and
// counts find a value.
void UiSettings::StartShopSettings() {
  engine::PreferenceStore& prefs = engine().Prefs();
  if (!prefs.HasKey(keys::kLevel)) prefs.SetInt(keys::kLevel, keys::kFirstLevel);
  if (prefs.HasKey(keys::kTotalCash)) _totalCash = prefs.GetInt(keys::kTotalCash);
  if (prefs.HasKey(keys::kBallBuyCount)) {
    _ballBuyCount = prefs.GetInt(keys::kBallBuyCount);
  } else {
    prefs.SetInt(keys::kBallBuyCount, 0);
  }
  if (prefs.HasKey(keys::kIncomeUpgradeLevel)) {
    _incomeUpgradeLevel = prefs.GetInt(keys::kIncomeUpgradeLevel);
  } else {
    prefs.SetInt(keys::kIncomeUpgradeLevel, 0);
  }
  if (prefs.HasKey(keys::kIncomeIncreaseAmount)) {
    _incomeIncreaseAmount = prefs.GetFloat(keys::kIncomeIncreaseAmount);
  } else {
    // The field stays 0 while the store gets 0.02. IncreaseAfter turns both into 0.2, so a restart
    // before the first upgrade does not change what it adds.
    prefs.SetFloat(keys::kIncomeIncreaseAmount, kStoredIncomeIncreaseDefault);
  }
}

// The price is (kind + 2) squared times the scene's factor. With a factor of 10, kind 0 asks 40,
// kind 1 asks 90 and kind 2 asks 160. The kind passed in is the one in use, not the one being
// bought.
std::int32_t UiSettings::GetBuyAbleBallCost(std::int32_t ballId) const {
  const std::int32_t step = vesk::game::SaturatingAdd(ballId, 2);
  return _ballPriceCap.Mul(vesk::game::SaturatingMul(step, step), ballCostMultiplier);
}

std::int32_t UiSettings::GetIncomeUpgradeCost() const {
  const vesk::game::PlayerManager* manager = playerManager.Get();
  return manager ? manager->incomeUpgradeCost : 0;
}

void UiSettings::UpdateBallCost(std::int32_t ballId) {
  if (engine::TextLabel* label = buyAbleBallCostText.Get()) label->text = std::to_string(GetBuyAbleBallCost(ballId));
}

bool UiSettings::CanPay(std::int32_t price) const {
  // A negative price (from a scene's negative factor) would add cash.
  return price >= 0 && _totalCash >= price;
}

void UiSettings::StoreCash() const { engine().Prefs().SetInt(keys::kTotalCash, _totalCash); }

// Pays for the balls, clears the play, reports the sale and moves to the next level. The order
// matters: the pay and the ball count are read from the spawner, so both must be taken before
// SellAllBalls.
void UiSettings::SellBall() {
  vesk::game::PlayerManager* manager = playerManager.Get();
  BallSpawner* spawner = ballSpawner.Get();
  if (!manager || !spawner) return;
  if (!manager->canSellBalls) {
    if (engine::Button* button = sellButton.Get()) button->acceptsPresses = false;
    return;
  }
  const std::int32_t ballCountValue = spawner->totalBallCountValue;
  // The event reports the change in cash, not the worth of the balls. With 2147483000 in hand and
  // balls worth 1000, the cash stops at 2147483647 and "paid" is 647.
  const std::int32_t cashBefore = _totalCash;
  CalculateTotalCash();
  engine().PlayEvents().Send("sale", {{"balls", std::int64_t{spawner->LiveBallCount()}},
                                      {"ballCountValue", std::int64_t{ballCountValue}},
                                      {"paid", std::int64_t{_totalCash} - cashBefore},
                                      {"cash", std::int64_t{_totalCash}}});
  engine().GetTime().SetTimeScale(1.0f);
  manager->RemoveAllRopes();
  spawner->SellAllBalls();
  if (RopeSpawner* ropes = ropeSpawner.Get()) {
    ropes->ropeYOffset = 0;
    ropes->ClearRopeInfoList();
    ropes->ResetColorCounts();
    ropes->ResetRopeCount();
  }
  // From here a second press is turned away by the check at the top, so one round is paid once.
  manager->canSellBalls = false;
  // Must run before the level counts up below: SendSaleEvents reads the level from the store and
  // has to report the one just completed.
  SendSaleEvents(ballCountValue, manager->currentRopeId);
  engine::PreferenceStore& prefs = engine().Prefs();
  prefs.SetInt(keys::kLevel, vesk::game::CountUp(prefs.GetInt(keys::kLevel)));
  ResetPlayAfterSale();
  _sales = vesk::game::CountUp(_sales);
  // Comes last, when the cash and the new level are already stored and the play is reset. Without
  // an advertising service the sale simply ends here.
  if (auto* advertising = vesk::framework::core::ServiceAdvertisement::Instance()) advertising->ShowInter();
}

void UiSettings::CalculateTotalCash() {
  const BallSpawner* spawner = ballSpawner.Get();
  if (!spawner) return;
  const std::int32_t before = _totalCash;
  _totalCash = _cashCap.Add(_totalCash, spawner->CalculateBallToCash());
  // Adds only what fitted under the cash limit. The sum is 64-bit because purchases lower the cash
  // between sales, so the earnings of a run can pass the 32-bit maximum.
  _cashEarned += static_cast<std::int64_t>(_totalCash) - before;
  if (engine::TextLabel* label = currencyText.Get()) label->text = std::to_string(_totalCash);
  StoreCash();
  engine::Log::Info("TotalCash" + std::to_string(_totalCash));
}

void UiSettings::SendSaleEvents(std::int32_t ballCountValue, int ropeId) const {
  const std::string level = LevelIdText(engine().Prefs().GetInt(keys::kLevel));
  sdk::analytics::NewProgressionEvent(sdk::analytics::ProgressionStatus::Complete, "LevelID " + level);
  sdk::analytics::NewDesignEvent("LevelID:Rope Value:" + level, static_cast<float>(ropeId));
  sdk::analytics::NewDesignEvent("LevelID:Ball Value:" + level, static_cast<float>(ballCountValue));
}

// Puts the flags of the manager and the spawner back to the start of a round. Selling stays off,
// since SellBall has already cleared canSellBalls.
void UiSettings::ResetPlayAfterSale() {
  vesk::game::PlayerManager* manager = playerManager.Get();
  BallSpawner* spawner = ballSpawner.Get();
  if (!manager || !spawner) return;
  spawner->sellButtonAnimation = false;
  manager->ballCountLimit = 0;
  manager->canCountBallValue = false;
  spawner->StopCountingBallValue();
  manager->canCheckRopeCollision = true;
}

void UiSettings::BuyBall() {
  BallSpawner* spawner = ballSpawner.Get();
  // Past the last kind there is nothing to buy, whatever calls this.
  if (!spawner || spawner->ballMassId > kLastBuyableFromKind) return;
  // Taken before SetBallMassId, because the price depends on the kind still in use.
  const std::int32_t price = GetBuyAbleBallCost(spawner->ballMassId);
  if (!CanPay(price)) return;
  // CanPay has shown that the price lies between 0 and the cash, so the result does too and
  // nothing wraps.
  _totalCash = WrappingSub(_totalCash, price);
  // The count of kinds bought is the kind now in use, so it stays among the kinds (a damaged save
  // can pair a count of 19 with kind 0).
  _ballBuyCount = NextBallKind();
  const std::int32_t kind = _ballBuyCount;
  spawner->SetBallMassId(kind);
  ChangeBuyAbleBallPanel(kind);
  // The label now offers the kind after the new one: once kind 3 is bought it shows 25 times the
  // factor.
  UpdateBallCost(kind);
  engine::PreferenceStore& prefs = engine().Prefs();
  prefs.SetInt(keys::kBallBuyCount, _ballBuyCount);
  StoreCash();
  engine().PlayEvents().Send("purchase", {{"item", std::string("ball")},
                                          {"kind", std::int64_t{kind}},
                                          {"price", std::int64_t{price}},
                                          {"cash", std::int64_t{_totalCash}}});
  const std::string level = LevelIdText(prefs.GetInt(keys::kLevel));
  // Sends the count plus one, so a first purchase is reported as 2. The sum is made in 64 bits
  // because a count at the 32-bit maximum would overflow.
  sdk::analytics::NewDesignEvent("LevelID:Ball Upgrade Level:" + level,
                                 static_cast<float>(static_cast<std::int64_t>(prefs.GetInt(keys::kBallBuyCount)) + 1));
}

// An index outside the sprite list changes nothing. The last sprite has no successor, so with five
// sprites index 4 updates the two current images and leaves the next-ball image as it was.
void UiSettings::ChangeBuyAbleBallPanel(std::int32_t index) {
  if (index < 0) return;
  const auto kind = static_cast<std::size_t>(index);
  if (kind >= ballSprites.size()) return;
  for (const engine::Ref<engine::Image>* image : {&mainBallImage, &ballIdImage})
    if (engine::Image* live = image->Get()) live->sprite = ballSprites[kind];
  if (kind + 1 >= ballSprites.size()) return;
  if (engine::Image* next = buyAbleBallImage.Get()) next->sprite = ballSprites[kind + 1];
}

std::int32_t UiSettings::NextBallKind() const {
  // The new kind is the number of kinds bought, one more now; past the last kind it stays there.
  const std::int32_t bought = vesk::game::CountUp(_ballBuyCount);
  // A negative count becomes kind 0 and one past the end becomes the last kind. Either way the
  // warning tells that the stored count did not fit.
  const std::int32_t kind = std::clamp(bought, std::int32_t{0}, BallSpawner::kLastBallKind);
  if (kind != bought) {
    engine::Log::Warning("UiSettings: " + std::to_string(bought) + " ball kinds bought is out of range; kind " +
                         std::to_string(kind) + " is used");
  }
  return kind;
}

// Takes the price, raises the level, then lets the manager work out the next price from that new
// level. The income, price, level and cash are all stored before the events go out.
void UiSettings::IncomeUpgrade() {
  vesk::game::PlayerManager* manager = playerManager.Get();
  // Past the last price there is nothing to buy, whatever calls this.
  if (!manager || IncomeUpgradesEnded()) return;
  // Copied because UpdateIncomeUpgradeCost replaces the manager's price, while the event must
  // report the one paid.
  const std::int32_t price = manager->incomeUpgradeCost;
  if (!CanPay(price)) return;
  _totalCash = WrappingSub(_totalCash, price);
  _incomeUpgradeLevel = vesk::game::CountUp(_incomeUpgradeLevel);
  manager->UpdateIncomeUpgradeCost(_incomeUpgradeLevel);
  // IncomeIncreaseAmount also moves the stored increase on, so it may run only once per purchase;
  // NextIncomeIncrease gives the same number without that effect.
  manager->income += IncomeIncreaseAmount();
  engine::PreferenceStore& prefs = engine().Prefs();
  prefs.SetFloat(keys::kIncome, manager->income);
  prefs.SetInt(keys::kIncomeUpgradeCost, manager->incomeUpgradeCost);
  prefs.SetInt(keys::kIncomeUpgradeLevel, _incomeUpgradeLevel);
  ShowIncomePrice();
  StoreCash();
  // The level here is the one on the label, upgrades plus one, whereas the design event below
  // sends the plain number of upgrades: 2 and 1 after the first.
  engine().PlayEvents().Send("purchase", {{"item", std::string("income")},
                                          {"level", std::int64_t{_incomeUpgradeLevel} + 1},
                                          {"price", std::int64_t{price}},
                                          {"cash", std::int64_t{_totalCash}},
                                          {"income", static_cast<double>(manager->income)}});
  const std::string level = LevelIdText(prefs.GetInt(keys::kLevel));
  sdk::analytics::NewDesignEvent("LevelID:Income Upgrade Level:" + level,
                                 static_cast<float>(prefs.GetInt(keys::kIncomeUpgradeLevel)));
}

float UiSettings::NextIncomeIncrease() const { return IncreaseAfter(_incomeIncreaseAmount); }

bool UiSettings::IncomeUpgradesEnded() const { return GetIncomeUpgradeCost() == std::numeric_limits<std::int32_t>::max(); }

// Plays the coming upgrades through on local copies, so neither the shop nor the store changes.
// With an income of 1.5 and a last increase of 0, the steps are 1.7, 1.9 and 2.1: a ball pays 1
// now, and the third upgrade raises it to 2.
UiSettings::IncomeOutlook UiSettings::Outlook() const {
  const vesk::game::PlayerManager* manager = playerManager.Get();
  if (!manager) return {};
  IncomeOutlook outlook;
  outlook.paidPerBall = TruncateToInt32(manager->income);
  // The upgrades as the shop would sell them: each adds the increase after the last one, and
  // each costs the price the one before left (which stops at the cash's limit).
  float income = manager->income;
  float last = _incomeIncreaseAmount;
  std::int32_t price = manager->incomeUpgradeCost;
  std::int32_t level = _incomeUpgradeLevel;
  for (int upgrades = 1; upgrades <= kOutlookUpgrades; ++upgrades) {
    // A price at the limit cannot be bought, so the search stops and upgradesToRaise stays 0.
    if (price == std::numeric_limits<std::int32_t>::max()) break;
    last = IncreaseAfter(last);
    income += last;
    level = vesk::game::CountUp(level);
    // The first upgrade leads to a fixed price and each later one doubles it, 500 to 1000 to 2000
    // for example, until the product stops at the limit.
    price = level == 1 ? vesk::game::PlayerManager::kSecondIncomeUpgradeCost : vesk::game::SaturatingMul(price, 2);
    if (TruncateToInt32(income) > outlook.paidPerBall) {
      outlook.upgradesToRaise = upgrades;
      break;
    }
  }
  return outlook;
}

// Moves the increase on and returns it; adding it to the income is left to the caller. Field and
// store change together, so a restart continues from the same amount.
float UiSettings::IncomeIncreaseAmount() {
  const float next = NextIncomeIncrease();
  _incomeIncreaseAmount = next;
  engine().Prefs().SetFloat(keys::kIncomeIncreaseAmount, next);
  engine::Log::Info("Increased Income Amount: " + vesk::framework::utility::FloatText(next));
  return next;
}
