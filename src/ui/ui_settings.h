#pragma once
// The game's screen controls. The shop keeps the cash and the shop's levels in the preference
// store, shows the cash, the ball count value, the prices and the income level, greys out what
// cannot be bought, and runs the sale of all balls, the purchase of the next ball kind and the
// income upgrade, with their analytics events. The settings panel switches sound and haptics.
// A button is shown as available only while the cash is strictly above its price; the purchase
// itself accepts a cash equal to the price.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/audio_source.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "gameplay/amount_cap.h"
#include "gameplay/ball_kind_range.h"

namespace vesk::game {
class PlayerManager;
}
class BallSpawner;
class RopeSpawner;

class UiSettings : public engine::Component {
 public:
  // The play (set in the scene).
  engine::Ref<vesk::game::PlayerManager> playerManager;
  engine::Ref<BallSpawner> ballSpawner;
  engine::Ref<RopeSpawner> ropeSpawner;

  // Shop buttons, labels and images.
  engine::Ref<engine::Button> sellButton;
  engine::Ref<engine::Button> incomeUpgradeButton;
  engine::Ref<engine::Button> buyBallButton;
  engine::Ref<engine::TextLabel> ballCountText;
  engine::Ref<engine::TextLabel> buyAbleBallCostText;
  engine::Ref<engine::TextLabel> incomeUpgradeCostText;
  engine::Ref<engine::TextLabel> currencyText;
  engine::Ref<engine::TextLabel> versionNumber;
  engine::Ref<engine::TextLabel> incomeUpgradeLevelText;
  engine::Ref<engine::Image> incomeUpgradeCoin;  // beside the price; hidden once nothing more can be bought
  engine::Ref<engine::Image> ballCornerFillImage;
  engine::Ref<engine::Image> mainBallImage;
  engine::Ref<engine::Image> ballIdImage;
  engine::Ref<engine::Image> buyAbleBallImage;
  std::vector<engine::SpritePtr> ballSprites;  // one per ball kind
  engine::Ref<engine::Image> buyAbleBallImageGrey;
  engine::Ref<engine::Image> buyAbleBallImageGrey2;
  engine::Ref<engine::Image> buyAbleBallImageGrey3;
  engine::Ref<engine::Image> incomeUpgradeImageGrey;
  engine::Ref<engine::Image> incomeUpgradeImageGrey2;
  engine::Ref<engine::Image> incomeUpgradeImageGrey3;
  engine::Ref<engine::Image> incomeUpgradeImageGrey4;
  engine::Ref<engine::Image> sellButtonImageGrey;
  engine::Ref<engine::Image> sellButtonImageGrey2;
  engine::Ref<engine::Image> sellButtonImageGrey3;
  engine::Color greyColor{0.5f, 0.5f, 0.5f, 1.0f};  // the grey-out images of an unavailable button
  engine::Ref<engine::Animator> sellButtonAnimator;  // triggers "SellButtonOpen", "SellButtonClose"
  std::int32_t ballCostMultiplier = 0;

  // The income level shown: upgrades bought + 1.
  std::int32_t incomeLevel = 0;

  // Settings panel (set in the scene).
  engine::Ref<engine::SceneObject> settingsPanel;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> closeSettingsButton;
  engine::Ref<engine::Button> openSoundButton;   // visible while the sound is on; mutes
  engine::Ref<engine::Button> closeSoundButton;  // visible while muted; unmutes
  engine::Ref<engine::Button> openHapticButton;  // visible while haptics are off; switches them on
  engine::Ref<engine::Button> closeHapticButton;  // visible while haptics are on; switches them off
  engine::Ref<engine::Image> soundOnImage;
  engine::Ref<engine::Image> soundOffImage;
  engine::Ref<engine::Image> hapticOnImage;
  engine::Ref<engine::Image> hapticOffImage;
  engine::Ref<engine::AudioSource> audioSourceMusic;
  engine::Ref<engine::AudioSource> audioSourceSound;
  engine::Ref<engine::Button> privacyPolicyButton;  // scene content; not bound here
  // Keeps the session so far for a bug report, where the host keeps sessions (a file in the data
  // folder, a download in the browser).
  engine::Ref<engine::Button> saveSessionButton;

  // The income button's price plate once no upgrade can be bought.
  static constexpr const char* kNoMoreIncomeUpgrades = "MAX";
  // The last kind from which the next can be bought (the one before the last); past it the buy
  // button hides.
  static constexpr std::int32_t kLastBuyableFromKind = vesk::game::kLastBallKind - 1;

  // Shop.
  std::int32_t GetBuyAbleBallCost(std::int32_t ballId) const;
  std::int32_t GetIncomeUpgradeCost() const;
  void GetUpgradeLevels();
  void BallCornerFillImage();
  void ChangeBuyAbleBallPanel(std::int32_t index);
  void UpdateBallCost(std::int32_t ballId);
  void SellBall();
  void CalculateTotalCash();
  void BuyBall();
  void IncomeUpgrade();
  float IncomeIncreaseAmount();
  // What the next income upgrade will add, without choosing it.
  float NextIncomeIncrease() const;
  // The income upgrade's price has reached the cash's limit: the button asks for more cash than
  // there can ever be, and nothing more can be bought.
  bool IncomeUpgradesEnded() const;
  struct IncomeOutlook {
    int paidPerBall = 0;      // the whole income a sale pays per ball
    int upgradesToRaise = 0;  // upgrades until it pays one more; 0: no upgrade can
  };
  IncomeOutlook Outlook() const;

  // Settings panel.
  void SettingsControl();
  void SaveSession();
  void OpenSettings();
  void CloseSettings();
  void OpenSound();
  void CloseSound();
  void OpenHaptic();
  void CloseHaptic();

  // Read access for the run report and tests.
  std::int32_t TotalCash() const { return _totalCash; }
  std::int32_t BallBuyCount() const { return _ballBuyCount; }
  std::int32_t IncomeUpgradeLevel() const { return _incomeUpgradeLevel; }
  int Sales() const { return _sales; }
  // The cash the sales of this run paid, before any purchase spent it.
  std::int64_t CashEarned() const { return _cashEarned; }

  // The ball spawner's start (order -10) loads the ball kind that this start reads.
  int HookOrder() const override { return 10; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroying() override;

 private:
  using Handler = void (UiSettings::*)();
  struct Binding {
    engine::Ref<engine::Button> UiSettings::*button;
    Handler handler;
  };
  static const std::vector<Binding>& Bindings();

  // OnFirstFrame.
  void StartPreferenceSettings();
  void StartHapticSetting();
  void StartShopSettings();
  void StartTextSettings();
  void BindButtons();

  // Refresh.
  void RefreshPrices(std::int32_t ballMassId);
  void ShowIncomePrice();
  void RefreshAvailability(std::int32_t ballMassId);
  void RefreshSellButtonAnimation();
  static void ShowAvailable(const engine::Ref<engine::Button>& button,
                            std::initializer_list<const engine::Ref<engine::Image>*> greyImages, bool available,
                            const engine::Color& grey);

  // Shop steps.
  bool CanPay(std::int32_t price) const;
  void ResetPlayAfterSale();
  void SendSaleEvents(std::int32_t ballCountValue, int ropeId) const;
  std::int32_t NextBallKind() const;
  void StoreCash() const;

  // Settings steps.
  void ApplySound(bool muted);
  void ApplyHaptics(bool on);

  std::int32_t _totalCash = 0;
  vesk::game::AmountCap _cashCap{"cash"};
  mutable vesk::game::AmountCap _ballPriceCap{"ball price"};  // the price is worked out in const reads
  std::int32_t _ballBuyCount = 0;
  std::int32_t _incomeUpgradeLevel = 0;
  float _incomeIncreaseAmount = 0.0f;
  int _sales = 0;
  std::int64_t _cashEarned = 0;
};
