/*
 * Runs the shop screen from first frame to teardown: it loads the stored values, binds the
 * buttons, then redraws labels, prices and greyed images on each frame. Drawing works by polling.
 * A handler such as SellBall or BuyBall changes the cash or the spawner's kind, and the next
 * OnFrame picks that up from _totalCash, the player manager and the ball spawner. The stored
 * values must be loaded before the first texts are written, and the handlers are removed again in
 * OnDestroying.
 */
#include "ui/ui_settings.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/stored_keys.h"

namespace {

// Writes the number only if the label is set; an empty reference is skipped, so a scene may leave
// labels out.
template <class T>
void SetText(const engine::Ref<engine::TextLabel>& label, T value) {
  if (engine::TextLabel* live = label.Get()) live->text = std::to_string(value);
}

}  // namespace

// BindButtons and OnDestroying both walk this one table, so what is added on the first frame is
// removed with the same pair of button and handler. The rows hold member pointers, not objects,
// which lets all panels share one static list.
const std::vector<UiSettings::Binding>& UiSettings::Bindings() {
  static const std::vector<Binding> bindings = {
      {&UiSettings::sellButton, &UiSettings::SellBall},
      {&UiSettings::buyBallButton, &UiSettings::BuyBall},
      {&UiSettings::incomeUpgradeButton, &UiSettings::IncomeUpgrade},
      {&UiSettings::settingsButton, &UiSettings::OpenSettings},
      {&UiSettings::closeSettingsButton, &UiSettings::CloseSettings},
      {&UiSettings::openSoundButton, &UiSettings::OpenSound},
      {&UiSettings::closeSoundButton, &UiSettings::CloseSound},
      {&UiSettings::openHapticButton, &UiSettings::OpenHaptic},
      {&UiSettings::closeHapticButton, &UiSettings::CloseHaptic},
      {&UiSettings::saveSessionButton, &UiSettings::SaveSession},
  };
  return bindings;
}

// StartPreferenceSettings goes first: it writes the haptics default that SettingsControl reads
// back, and loads the upgrade level that GetUpgradeLevels shows.
void UiSettings::OnFirstFrame() {
  StartPreferenceSettings();
  StartTextSettings();
  SettingsControl();
  if (const BallSpawner* spawner = ballSpawner.Get()) ChangeBuyAbleBallPanel(spawner->ballMassId);
  GetUpgradeLevels();
  // Bound last, so no click can reach a handler before the cash and levels are loaded.
  BindButtons();
}

void UiSettings::BindButtons() {
  for (const Binding& binding : Bindings())
    if (engine::Button* button = (this->*binding.button).Get()) button->onClick.Add(this, binding.handler);
}

void UiSettings::OnDestroying() {
  // The buttons may outlive the panel; their clicks must not reach it then.
  for (const Binding& binding : Bindings())
    if (engine::Button* button = (this->*binding.button).Get()) button->onClick.Remove(this, binding.handler);
}

void UiSettings::StartPreferenceSettings() {
  StartHapticSetting();
  StartShopSettings();
}

void UiSettings::StartTextSettings() {
  // Reads the cash from the store again, replacing what StartShopSettings put in the field.
  _totalCash = engine().Prefs().GetInt(vesk::game::keys::kTotalCash);
  SetText(currencyText, _totalCash);
  if (const BallSpawner* spawner = ballSpawner.Get()) UpdateBallCost(spawner->ballMassId);
  if (engine::TextLabel* label = versionNumber.Get()) label->text = "V." + engine().App().version;
}

void UiSettings::OnFrame() {
  const vesk::game::PlayerManager* manager = playerManager.Get();
  const BallSpawner* spawner = ballSpawner.Get();
  // Without either object the whole refresh is skipped, and labels and buttons keep their last
  // state.
  if (!manager || !spawner) return;
  if (manager->canSpawnBalls) {
    BallCornerFillImage();
  } else if (engine::Image* fill = ballCornerFillImage.Get()) {
    fill->fillShare = 0.0f;
  }
  // The value that the rope bears, not the number of live balls.
  SetText(ballCountText, spawner->totalBallCountValue);
  GetUpgradeLevels();
  SetText(currencyText, _totalCash);
  RefreshPrices(spawner->ballMassId);
  RefreshAvailability(spawner->ballMassId);
  RefreshSellButtonAnimation();
}

void UiSettings::RefreshPrices(std::int32_t ballMassId) {
  UpdateBallCost(ballMassId);
  ShowIncomePrice();
}

void UiSettings::ShowIncomePrice() {
  // At the end of the upgrades the plate says so, as the buy button goes once the last kind is bought.
  const bool ended = IncomeUpgradesEnded();
  if (engine::TextLabel* label = incomeUpgradeCostText.Get())
    label->text = ended ? std::string(kNoMoreIncomeUpgrades) : std::to_string(GetIncomeUpgradeCost());
  if (engine::Image* coin = incomeUpgradeCoin.Get()) coin->object().SetSwitchedOn(!ended);
}

void UiSettings::RefreshAvailability(std::int32_t ballMassId) {
  const bool lastKindReached = ballMassId > kLastBuyableFromKind;
  const std::int32_t ballPrice = GetBuyAbleBallCost(ballMassId);
  const bool ballAvailable = !lastKindReached && ballPrice >= 0 && ballPrice < _totalCash;
  ShowAvailable(buyBallButton, {&buyAbleBallImageGrey, &buyAbleBallImageGrey2, &buyAbleBallImageGrey3},
                ballAvailable, greyColor);
  // Hidden for good once the last kind is bought.
  if (engine::Button* button = buyBallButton.Get(); button && lastKindReached) button->object().SetSwitchedOn(false);

  // No cash can be above a price at the 32-bit maximum, so ended upgrades turn grey here without a
  // test of their own.
  const std::int32_t incomePrice = GetIncomeUpgradeCost();
  ShowAvailable(incomeUpgradeButton,
                {&incomeUpgradeImageGrey, &incomeUpgradeImageGrey2, &incomeUpgradeImageGrey3, &incomeUpgradeImageGrey4},
                incomePrice >= 0 && incomePrice < _totalCash, greyColor);

  const vesk::game::PlayerManager* manager = playerManager.Get();
  ShowAvailable(sellButton, {&sellButtonImageGrey, &sellButtonImageGrey2, &sellButtonImageGrey3},
                manager && manager->canSellBalls, greyColor);
}

// Sets one of the two triggers on each call, changed or not. ResetPlayAfterSale clears the flag,
// so the frame after a sale asks for the closing animation.
void UiSettings::RefreshSellButtonAnimation() {
  engine::Animator* animator = sellButtonAnimator.Get();
  const BallSpawner* spawner = ballSpawner.Get();
  if (!animator || !spawner) return;
  animator->SetTrigger(spawner->sellButtonAnimation ? "SellButtonOpen" : "SellButtonClose");
}

// Switches presses and tint together. The handlers check the payment or the sale permission
// themselves and do not rely on this state.
void UiSettings::ShowAvailable(const engine::Ref<engine::Button>& button,
                               std::initializer_list<const engine::Ref<engine::Image>*> greyImages, bool available,
                               const engine::Color& grey) {
  if (engine::Button* live = button.Get()) live->acceptsPresses = available;
  for (const engine::Ref<engine::Image>* image : greyImages)
    if (engine::Image* live = image->Get()) live->color = available ? engine::colors::kWhite : grey;
}

void UiSettings::GetUpgradeLevels() {
  incomeLevel = vesk::game::CountUp(_incomeUpgradeLevel);
  if (engine::TextLabel* label = incomeUpgradeLevelText.Get()) label->text = "Lvl " + std::to_string(incomeLevel);
}

// Grows the fill by spawnSpeed per second: at speed 2 and frames of 0.1 s each call adds 0.2,
// about five calls to full. A full image stays for one frame, and the next call empties it.
void UiSettings::BallCornerFillImage() {
  engine::Image* fill = ballCornerFillImage.Get();
  const BallSpawner* spawner = ballSpawner.Get();
  if (!fill || !spawner) return;
  if (fill->fillShare < 1.0f) {
    const float grown = fill->fillShare + spawner->spawnSpeed * engine().GetTime().FrameDelta();
    // An overshoot such as 0.95 + 0.2 is cut to 1, which sends the next call to the reset branch.
    fill->fillShare = std::clamp(grown, 0.0f, 1.0f);
  } else {
    fill->fillShare = 0.0f;
  }
}
