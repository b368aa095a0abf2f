/*
 * Builds the play screen as a tree of elements and wires it to the components that run it.
 * BuildShopUi makes the canvas and one UiSettings, then hands both to builder functions; each
 * places its elements by an anchor on the parent plus an offset in canvas pixels. Elements that
 * must change later are stored in UiSettings fields, so that object is the shared state between
 * layout and behaviour, while fixed decoration is created and let go. Order matters in one place:
 * the settings panel has to exist before the notices, because the privacy notice takes its button
 * from UiSettings.
 */
#include "scenes/shop_ui.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio_source.h"
#include "engine/scene_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/ui_builder.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/sound_manager.h"
#include "scenes/ball_kinds.h"
#include "scenes/tuning.h"
#include "sdk/ads/ad_layer.h"
#include "services/ad_banner.h"
#include "services/ad_interstitial.h"
#include "services/ad_rewarded.h"
#include "services/service_advertisement.h"
#include "ui/away_notice.h"
#include "ui/first_play_hint.h"
#include "ui/income_per_ball_text.h"
#include "ui/notice_panel.h"
#include "ui/privacy_notice.h"
#include "ui/tear_feedback.h"
#include "ui/ui_settings.h"

namespace scenes {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Image;
using engine::Sprite;
using engine::SpritePtr;
using engine::TextLabel;
using engine::Transform;
namespace ui_builder = engine::ui_builder;
using ui_builder::ButtonParts;
using ui_builder::Element;
using ui_builder::MakeButton;
using ui_builder::MakeIcon;
using ui_builder::MakeSprite;
using ui_builder::Picture;
using ui_builder::PictureElement;
using ui_builder::Stretched;

// Layout in canvas pixels of the 1080 x 1920 portrait reference, y up.
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
constexpr float kBannerReserve = 170.0f;   // the adaptive banner of a 540 px wide screen: 84 px = 168 canvas px
// Also handed to TearFeedback in BuildShopUi, so the drawn bar and the height that component works
// with change together.
constexpr float kTopBarHeight = 190.0f;
// Holds a 280 px button with 10 px to spare above and below.
constexpr float kShopRowHeight = 300.0f;
constexpr float kShopRowGap = 20.0f;       // keeps the buttons clear of the banner's edge
constexpr glm::vec2 kShopButtonSize{320.0f, 280.0f};
// Centre to centre: 360 less the 320 px button width leaves 40 px between neighbours. The outer
// buttons reach 360 + 160 = 520 px from the middle, inside the 540 px half-width of the reference
// canvas; widening a button or the spacing by much pushes them off the sides.
constexpr float kShopButtonSpacing = 360.0f;
constexpr glm::vec2 kPricePlateSize{280.0f, 80.0f};
constexpr float kCaptionY = -40.0f;     // a shop button's caption, from its top
constexpr float kCaptionFont = 40.0f;
// Reckoned from centres, an 84 px picture spans 76 to 160 px below the button's top. The 56 px
// caption ends at 68 and the price plate starts at 180, so the row has 8 px free above it and 20
// px below.
constexpr float kPictureRowY = -118.0f;  // the pictures under the caption, from the top
// Also sizes the "next ball" caption and the next-income line, so a change here reaches those
// labels too.
constexpr float kVersionFont = 24.0f;   // small: the version is for support, not for play

// Colours.
constexpr Color kBarColor{0.05f, 0.07f, 0.12f, 0.75f};
constexpr Color kPlateColor{0.10f, 0.12f, 0.20f, 0.9f};
constexpr Color kBuyColor{0.20f, 0.55f, 0.95f, 1.0f};
constexpr Color kSellColor{0.20f, 0.80f, 0.35f, 1.0f};
constexpr Color kIncomeColor{0.95f, 0.65f, 0.15f, 1.0f};
// Shared by the cash plate, the price plates and the large coin on the sell button.
constexpr Color kCoinColor{1.00f, 0.72f, 0.12f, 1.0f};  // deeper than the yellow ball kind
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Color kWindowColor{0.12f, 0.14f, 0.22f, 1.0f};
constexpr Color kOnColor{0.25f, 0.80f, 0.40f, 1.0f};
constexpr Color kOffColor{0.80f, 0.25f, 0.25f, 1.0f};
constexpr Color kNeutralColor{0.30f, 0.34f, 0.45f, 1.0f};
// A control few players need, a shade off the window it sits on.
constexpr Color kQuietButtonColor{0.17f, 0.19f, 0.28f, 1.0f};
constexpr Color kVersionColor{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Color kPerBallColor{1.0f, 0.93f, 0.70f, 1.0f};
constexpr Color kHintPlateColor{0.04f, 0.05f, 0.10f, 0.55f};
constexpr Color kRingColor{1.0f, 1.0f, 1.0f, 0.55f};  // a soft clock hand, not a burning fuse
// Tints the secondary lines, "next ball" and the next income; the captions made by ShopCaption do
// not use it.
constexpr Color kCaptionColor{1.0f, 1.0f, 1.0f, 0.7f};

// First-play hint: high in the shaft, where the balls fall in.
constexpr glm::vec2 kHintSize{760.0f, 120.0f};
// Measured up from the canvas middle: 960 + 560 = 1520 px from the bottom at reference height,
// against 1730 for the top bar's lower edge.
constexpr float kHintY = 560.0f;  // under the top bar, above the top rope and its pile
constexpr float kHintFont = 58.0f;

// Shop labels shrink to their plates: numbers grow.
TextLabel& Label(engine::Scene& scene, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, float fontSize, std::string text = {}) {
  // The namespace qualifier is needed: a plain Label call here would resolve to this same function
  // and recurse without end. For the same reason Label is absent from the using list above.
  TextLabel& label = ui_builder::Label(scene, name, parent, anchor, position, size, fontSize, std::move(text));
  label.shrinkToFit = true;
  return label;
}

// A button with a caption across it.
engine::Button& CaptionedButton(engine::Scene& scene, const char* name, Transform& parent, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, Color color, const char* caption) {
  // The face sprite takes the button's name, and the caption box is as large as the button, so a
  // long caption shrinks to the button's width instead of spilling over it.
  ButtonParts parts = MakeButton(scene, name, parent, anchor, position, size,
                                 MakeSprite(name, color, Sprite::Shape::RoundedRect));
  Label(scene, "Caption", parts.button.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, 44.0f, caption);
  return parts.button;
}

// A button with an icon across it.
engine::Button& IconButton(engine::Scene& scene, const char* name, Transform& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, Color color, Sprite::Icon icon) {
  ButtonParts parts = MakeButton(scene, name, parent, anchor, position, size,
                                 MakeSprite(name, color, Sprite::Shape::RoundedRect));
  // The icon scales with the button: 0.62 of a 120 px button is about 74 px, of a 100 px one 62
  // px.
  PictureElement(scene, "Icon", parts.button.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size * 0.62f,
                 MakeIcon("Icon", engine::colors::kWhite, icon));
  return parts.button;
}

// What a shop button does, along its top edge.
void ShopCaption(engine::Scene& scene, Transform& button, const char* caption) {
  // Centred on the top edge and 30 px narrower than the button, which leaves 15 px on each side.
  Label(scene, "Caption", button, {0.5f, 1.0f}, {0.0f, kCaptionY}, {kShopButtonSize.x - 30.0f, 56.0f}, kCaptionFont,
        caption);
}

// A plate along a shop button's bottom edge, with an optional coin and a label on it.
struct Plate {
  Image& image;
  // Null when the plate was made without a coin; check the withCoin argument before dereferencing
  // it.
  Image* coin;
  TextLabel& label;
};

// Returns references to elements that belong to the scene, so the caller can store the parts it
// wants in UiSettings and drop the Plate itself.
Plate PricePlate(engine::Scene& scene, Transform& button, bool withCoin, const char* text) {
  Image& plate = PictureElement(scene, "Price Plate", button, {0.5f, 0.0f}, {0.0f, 60.0f}, kPricePlateSize,
                                MakeSprite("Plate", kPlateColor, Sprite::Shape::RoundedRect));
  Image* coin = withCoin ? &PictureElement(scene, "Coin", plate.transform(), {0.0f, 0.5f}, {40.0f, 0.0f},
                                           {54.0f, 54.0f}, MakeIcon("Coin", kCoinColor, Sprite::Icon::Coin))
                         : nullptr;
  // With a coin the label moves right and narrows: the coin ends 73 px left of the plate's middle,
  // and the label runs from 35 - 95 = -60 to 130. Without one it is centred and spans -130 to 130,
  // so the right edge is the same in both cases.
  TextLabel& label = Label(scene, "Price", plate.transform(), {0.5f, 0.5f}, {withCoin ? 35.0f : 0.0f, 0.0f},
                           {withCoin ? 190.0f : 260.0f, 70.0f}, 44.0f, text);
  return {plate, coin, label};
}

// The reference resolution is what gives the pixel constants their meaning; changing it rescales
// or shifts the whole layout, not just the canvas.
engine::Canvas& BuildCanvas(engine::Scene& scene) {
  auto& canvas = scene.CreateObject("Canvas").Add<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::ScreenSpace;
  canvas.referenceResolution = kReferenceResolution;
  return canvas;
}

// The bar is stretched between the two top corners and hangs 190 px down, so it follows the canvas
// width. Cash is anchored to its left edge, the ball count to its middle and the settings button
// to its right edge, and each keeps its offset from there on wider screens.
void BuildTopBar(engine::Scene& scene, Transform& canvas, UiSettings& ui) {
  SceneObject& bar = Stretched(scene, "Top Bar", canvas, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kTopBarHeight}, {0.0f, 0.0f});
  Picture(bar, MakeSprite("Bar", kBarColor, Sprite::Shape::Rect));

  Image& cash = PictureElement(scene, "Cash", bar.transform(), {0.0f, 0.5f}, {210.0f, 0.0f}, {360.0f, 110.0f},
                               MakeSprite("Plate", kPlateColor, Sprite::Shape::RoundedRect));
  // The coin's right edge lies at -180 + 55 + 38 = -87 px from the plate's middle, and the
  // number's box begins at 40 - 120 = -80, which leaves 7 px between them.
  PictureElement(scene, "Coin", cash.transform(), {0.0f, 0.5f}, {55.0f, 0.0f}, {76.0f, 76.0f},
                 MakeIcon("Coin", kCoinColor, Sprite::Icon::Coin));
  // The number keeps clear of the coin and shrinks to fit its plate.
  ui.currencyText = Label(scene, "Cash Text", cash.transform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {240.0f, 90.0f}, 56.0f, "0");

  Image& count = PictureElement(scene, "Ball Count", bar.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 110.0f},
                                MakeSprite("Plate", kPlateColor, Sprite::Shape::RoundedRect));
  // The ring sits 55 px in from the left edge of a 320 px plate, that is at -160 + 55 = -105 from
  // the bar's middle. The caption below repeats that -105 because it hangs on the bar and not on
  // the plate; move one and the other must follow.
  Image& ring = PictureElement(scene, "Ball Corner Fill", count.transform(), {0.0f, 0.5f}, {55.0f, 0.0f},
                               {92.0f, 92.0f}, MakeSprite("Ring", engine::colors::kWhite, Sprite::Shape::Circle));
  ring.fill = Image::Fill::Radial;
  // Starts empty; the share is driven later through ui.ballCornerFillImage.
  ring.fillShare = 0.0f;
  ring.color = kRingColor;
  ui.ballCornerFillImage = ring;
  // What the ring measures: it goes round once for every ball the stream drops.
  TextLabel& ringCaption = Label(scene, "Next Ball Caption", bar.transform(), {0.5f, 0.5f}, {-105.0f, -75.0f},
                                 {150.0f, 30.0f}, kVersionFont, "next ball");
  ringCaption.color = kCaptionColor;
  // Shares the ring's centre. At 64 px against the ring's 92, it leaves a band of 14 px all round
  // for the ring to show in. It is made without a sprite, since which ball to picture depends on
  // the state of play.
  ui.mainBallImage = PictureElement(scene, "Main Ball", count.transform(), {0.0f, 0.5f}, {55.0f, 0.0f}, {64.0f, 64.0f},
                                    nullptr);
  ui.ballCountText = Label(scene, "Ball Count Text", count.transform(), {0.5f, 0.5f}, {60.0f, 0.0f}, {190.0f, 90.0f},
                           56.0f, "0");

  // Stored for UiSettings to react to; nothing is attached to the press here.
  ui.settingsButton = IconButton(scene, "Settings Button", bar.transform(), {1.0f, 0.5f}, {-95.0f, 0.0f},
                                 {120.0f, 120.0f}, kNeutralColor, Sprite::Icon::Gear);

  // The version, small and dim in the bar's bottom corner, under the cash.
  ui.versionNumber = Label(scene, "Version", bar.transform(), {0.0f, 0.0f}, {135.0f, 20.0f}, {230.0f, 30.0f},
                           kVersionFont);
  // Left alignment pins the text's start 20 px from the screen edge (135 less half of 230)
  // whatever its length. The label is made with no text, so nothing shows until ui.versionNumber
  // is written.
  ui.versionNumber->align = TextLabel::Align::Left;
  ui.versionNumber->color = kVersionColor;
}

// The face shows one ball, an arrow and the next ball, at -88, 0 and 88 px, with 20 px between
// neighbours. Both ball pictures start without a sprite and are reached through ui.
void BuildBuyButton(engine::Scene& scene, Transform& row, UiSettings& ui) {
  ButtonParts buy = MakeButton(scene, "Buy Ball Button", row, {0.5f, 0.5f}, {-kShopButtonSpacing, 0.0f},
                               kShopButtonSize, MakeSprite("Buy", kBuyColor, Sprite::Shape::RoundedRect));
  Transform& face = buy.button.transform();
  ui.buyBallButton = buy.button;
  ui.buyAbleBallImageGrey = buy.face;
  ShopCaption(scene, face, "BUY BALL");
  ui.ballIdImage = PictureElement(scene, "Ball Id", face, {0.5f, 1.0f}, {-88.0f, kPictureRowY}, {84.0f, 84.0f}, nullptr);
  PictureElement(scene, "Arrow", face, {0.5f, 1.0f}, {0.0f, kPictureRowY}, {52.0f, 52.0f},
                 MakeIcon("Arrow", engine::colors::kWhite, Sprite::Icon::ArrowRight));
  ui.buyAbleBallImage = PictureElement(scene, "Next Ball", face, {0.5f, 1.0f}, {88.0f, kPictureRowY}, {84.0f, 84.0f}, nullptr);
  Plate price = PricePlate(scene, face, true, "0");
  // The coin exists because PricePlate was called with true just above; with false this would
  // dereference null. The numbers in these Grey fields follow no common scheme: here 2 is the
  // coin, while on the income button 2 is the icon and the coin has a field of its own.
  ui.buyAbleBallImageGrey2 = *price.coin;
  ui.buyAbleBallImageGrey3 = price.image;
  ui.buyAbleBallCostText = price.label;
}

// Has no caption along the top: the large coin takes that space and the word stands on the plate
// instead. That plate is made without a coin, so plate.coin is null here, and its label is not
// kept because the text stays the same.
void BuildSellButton(engine::Scene& scene, Transform& row, UiSettings& ui) {
  ButtonParts sell = MakeButton(scene, "Sell Button", row, {0.5f, 0.5f}, {0.0f, 0.0f}, kShopButtonSize,
                                MakeSprite("Sell", kSellColor, Sprite::Shape::RoundedRect));
  Transform& face = sell.button.transform();
  ui.sellButton = sell.button;
  ui.sellButtonImageGrey = sell.face;
  ui.sellButtonImageGrey2 = PictureElement(scene, "Sell Icon", face, {0.5f, 1.0f}, {0.0f, -92.0f}, {124.0f, 124.0f},
                                           MakeIcon("Coin", kCoinColor, Sprite::Icon::Coin));
  Plate plate = PricePlate(scene, face, false, "SELL");
  ui.sellButtonImageGrey3 = plate.image;

  // Opens (a bounce, drawn by the renderer) while the ball cap is exceeded. Both transitions
  // leave from any state, so the trigger set every frame is always consumed and none lingers.
  auto& animator = sell.button.object().Add<engine::Animator>();
  // Starts in the state that SellButtonClose leads to, so the button rests until SellButtonOpen is
  // set. States and triggers are matched by their text, so renaming one here means renaming it
  // wherever the trigger is set.
  animator.state = "Closed";
  animator.transitions = {{"SellButtonOpen", "", "Open"}, {"SellButtonClose", "", "Closed"}};
  ui.sellButtonAnimator = animator;
}

// Fuller than its neighbours: beside the icon stand a level plate and two lines of income, above
// the usual price plate. The icon sits at -92 so that its right edge, -50, meets the left edge of
// the income lines at 45 - 95 = -50.
void BuildIncomeButton(engine::Scene& scene, Transform& row, UiSettings& ui) {
  ButtonParts income = MakeButton(scene, "Income Button", row, {0.5f, 0.5f}, {kShopButtonSpacing, 0.0f},
                                  kShopButtonSize, MakeSprite("Income", kIncomeColor, Sprite::Shape::RoundedRect));
  Transform& face = income.button.transform();
  ui.incomeUpgradeButton = income.button;
  ui.incomeUpgradeImageGrey = income.face;
  ShopCaption(scene, face, "INCOME");
  ui.incomeUpgradeImageGrey2 = PictureElement(scene, "Income Icon", face, {0.5f, 1.0f}, {-92.0f, kPictureRowY},
                                              {84.0f, 84.0f}, MakeIcon("Growth", engine::colors::kWhite, Sprite::Icon::Growth));
  Image& levelPlate = PictureElement(scene, "Level Plate", face, {0.5f, 1.0f}, {45.0f, -92.0f}, {170.0f, 44.0f},
                                     MakeSprite("Plate", kPlateColor, Sprite::Shape::RoundedRect));
  ui.incomeUpgradeImageGrey4 = levelPlate;
  ui.incomeUpgradeLevelText = Label(scene, "Level", levelPlate.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {160.0f, 40.0f}, 32.0f, "Lvl 1");
  // What an upgrade raises: the whole income a sale pays per ball; under it, what the upgrades bring.
  TextLabel& perBallText =
      Label(scene, "Income Per Ball", face, {0.5f, 1.0f}, {45.0f, -136.0f}, {190.0f, 34.0f}, 32.0f);
  perBallText.color = kPerBallColor;
  TextLabel& nextText =
      Label(scene, "Next Income", face, {0.5f, 1.0f}, {45.0f, -165.0f}, {190.0f, 24.0f}, kVersionFont);
  nextText.color = kCaptionColor;
  // Sits on the first label's own object and is given both labels plus ui, from which it can reach
  // the shop's state.
  auto& perBallShown = perBallText.object().Add<IncomePerBallText>();
  perBallShown.shop = ui;
  perBallShown.text = perBallText;
  perBallShown.nextText = nextText;
  Plate price = PricePlate(scene, face, true, "0");
  ui.incomeUpgradeImageGrey3 = price.image;
  ui.incomeUpgradeCostText = price.label;
  ui.incomeUpgradeCoin = *price.coin;
}

// The row spans the canvas width, from 170 + 20 = 190 px to 490 px above the bottom edge. All
// three buttons are anchored to its middle, so extra width becomes margin at the sides and does
// not spread them apart.
void BuildShopRow(engine::Scene& scene, Transform& canvas, UiSettings& ui) {
  const float bottom = kBannerReserve + kShopRowGap;
  SceneObject& row = Stretched(scene, "Shop Row", canvas, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, bottom},
                              {0.0f, bottom + kShopRowHeight});
  BuildBuyButton(scene, row.transform(), ui);
  BuildSellButton(scene, row.transform(), ui);
  BuildIncomeButton(scene, row.transform(), ui);
}

// The plate and the text share one object and so one rectangle. The FirstPlayHint component lives
// on a separate object and holds both, which lets the visible part be switched without touching
// the component. Its delay and duration come from the tuning.
void BuildFirstPlayHint(engine::Scene& scene, const Tuning& t, Transform& canvas) {
  SceneObject& object = Element(scene, "First Play Hint", canvas, {0.5f, 0.5f}, {0.0f, kHintY}, kHintSize);
  Image& plate = Picture(object, MakeSprite("Hint Plate", kHintPlateColor, Sprite::Shape::RoundedRect));
  auto& text = object.Add<TextLabel>();
  text.fontSize = kHintFont;
  text.text = "Tap to drop faster";
  auto& hint = scene.CreateObject("FirstPlayHint").Add<FirstPlayHint>();
  hint.text = text;
  hint.plate = plate;
  hint.startSeconds = t.hintAfterSeconds;
  hint.showSeconds = t.hintSeconds;
}

// One switch row: a caption, the two state images on one spot and the two state buttons on another.
struct SwitchRow {
  // Nothing here picks a state: both images lie on one spot and both buttons on another, so
  // whoever holds them must keep exactly one of each pair visible.
  Image& onImage;
  Image& offImage;
  engine::Button& onButton;   // shown while the switch is on
  engine::Button& offButton;  // shown while it is off
};

// The name serves as both the object's name and the visible caption, so renaming a row changes
// what the player reads.
SwitchRow BuildSwitchRow(engine::Scene& scene, Transform& window, const char* name, float y) {
  SceneObject& row = Element(scene, name, window, {0.5f, 1.0f}, {0.0f, y}, {700.0f, 150.0f});
  Label(scene, "Caption", row.transform(), {0.0f, 0.5f}, {150.0f, 0.0f}, {260.0f, 90.0f}, 52.0f, name);
  Image& on = PictureElement(scene, "On Image", row.transform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {90.0f, 90.0f},
                             MakeSprite("On", kOnColor, Sprite::Shape::Circle));
  Image& off = PictureElement(scene, "Off Image", row.transform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {90.0f, 90.0f},
                              MakeSprite("Off", kOffColor, Sprite::Shape::Circle));
  engine::Button& onButton = CaptionedButton(scene, "On Button", row.transform(), {1.0f, 0.5f}, {-120.0f, 0.0f},
                                             {200.0f, 100.0f}, kOnColor, "ON");
  engine::Button& offButton = CaptionedButton(scene, "Off Button", row.transform(), {1.0f, 0.5f}, {-120.0f, 0.0f},
                                              {200.0f, 100.0f}, kOffColor, "OFF");
  // Filled by position. The two images have the same type and so do the two buttons, so swapping a
  // pair still compiles and quietly inverts the switch.
  return {on, off, onButton, offButton};
}

// The rows are 150 px high and 190 px apart, which leaves 40 px between them; a third at -640
// would end 715 px down the 900 px window, above the bottom buttons, which begin at 740.
void BuildSettingsPanel(engine::Scene& scene, Transform& canvas, UiSettings& ui) {
  SceneObject& panel = Stretched(scene, "Settings Panel", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Picture(panel, MakeSprite("Dim", kDimColor, Sprite::Shape::Rect)).blocksClicks = true;  // the game stays behind it
  Image& window = PictureElement(scene, "Window", panel.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 900.0f},
                                 MakeSprite("Window", kWindowColor, Sprite::Shape::RoundedRect));
  window.blocksClicks = true;
  Transform& frame = window.transform();
  Label(scene, "Title", frame, {0.5f, 1.0f}, {0.0f, -80.0f}, {600.0f, 90.0f}, 64.0f, "SETTINGS");
  ui.closeSettingsButton = IconButton(scene, "Close Settings Button", frame, {1.0f, 1.0f}, {-70.0f, -70.0f},
                                      {100.0f, 100.0f}, kNeutralColor, Sprite::Icon::Cross);

  // The sound switch's "on" button mutes; the haptics switch's "on" button switches haptics off.
  const SwitchRow sound = BuildSwitchRow(scene, frame, "Sound", -260.0f);
  ui.soundOnImage = sound.onImage;
  ui.soundOffImage = sound.offImage;
  ui.openSoundButton = sound.onButton;
  ui.closeSoundButton = sound.offButton;
  const SwitchRow haptic = BuildSwitchRow(scene, frame, "Haptics", -450.0f);
  ui.hapticOnImage = haptic.onImage;
  ui.hapticOffImage = haptic.offImage;
  // The ON button goes to the close field here, whereas for sound it goes to the open field.
  // Copying the sound lines for haptics would cross the two buttons.
  ui.closeHapticButton = haptic.onButton;
  ui.openHapticButton = haptic.offButton;

  // Along the bottom, away from the switches: a player saves a session on purpose, for a bug report.
  ui.privacyPolicyButton = CaptionedButton(scene, "Privacy Policy Button", frame, {0.5f, 0.0f}, {-190.0f, 110.0f},
                                           {350.0f, 100.0f}, kNeutralColor, "Privacy Policy");
  ui.saveSessionButton = CaptionedButton(scene, "Save Session Button", frame, {0.5f, 0.0f}, {190.0f, 110.0f},
                                         {350.0f, 100.0f}, kQuietButtonColor, "Save session");
  ui.settingsPanel = panel;
  // The panel is built in full and then hidden; ui.settingsPanel is the handle for showing it.
  panel.SetSwitchedOn(false);
}

// A notice over everything: a window with a title, up to kNoticeLines lines, a bar and a close
// button; the dim around it keeps presses from the game.
constexpr int kNoticeLines = 8;
// The step from one line to the next. Each label is 8 px lower than this, which is the gap between
// lines.
constexpr float kNoticeLineHeight = 78.0f;
// Room for the title above the lines and a margin below them, and for the bar under them while
// it shows; the window shrinks to what it shows.
constexpr float kNoticeBarRoom = 60.0f;
// Comes to 216 + 60 + 78 x 8 = 900 px high, the size with every line and the bar in use. The 216
// is what remains for the title and margins.
constexpr glm::vec2 kNoticeWindow{960.0f, 216.0f + kNoticeBarRoom + kNoticeLineHeight * kNoticeLines};
constexpr float kNoticeFont = 40.0f;
constexpr Color kProgressColor{0.25f, 0.80f, 0.40f, 1.0f};

// Builds one hidden notice and returns its component for the caller to fill. The window is itself
// a button, so a press anywhere on it can be acted on, not just one on the cross. Title, lines and
// cross are anchored to the window's top and the bar to its bottom, so they keep their places when
// the height changes.
NoticePanel& BuildNoticePanel(engine::Scene& scene, Transform& canvas, const char* name, float closeAfterSeconds) {
  SceneObject& panelObject = Stretched(scene, name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
  Picture(panelObject, MakeSprite("Dim", kDimColor, Sprite::Shape::Rect)).blocksClicks = true;
  ButtonParts window = MakeButton(scene, "Window", panelObject.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kNoticeWindow,
                                  MakeSprite("Window", kWindowColor, Sprite::Shape::RoundedRect));
  window.face.blocksClicks = true;
  Transform& frame = window.button.transform();
  auto& notice = panelObject.Add<NoticePanel>();
  notice.panel = panelObject;
  notice.windowButton = window.button;
  notice.closeAfterSeconds = closeAfterSeconds;
  notice.windowRect = window.button.object().Find<engine::ScreenRect>();
  // Takes the bar and the lines back out of the full height: 900 - 60 - 624 = 216. A notice with
  // two lines and no bar then needs 216 + 2 x 78 = 372 px.
  notice.emptyHeight = kNoticeWindow.y - kNoticeBarRoom - kNoticeLineHeight * kNoticeLines;
  notice.lineHeight = kNoticeLineHeight;
  notice.barRoom = kNoticeBarRoom;
  notice.title = Label(scene, "Title", frame, {0.5f, 1.0f}, {0.0f, -80.0f}, {740.0f, 90.0f}, 56.0f);
  notice.closeButton = IconButton(scene, "Close Button", frame, {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f},
                                  kNeutralColor, Sprite::Icon::Cross);
  // The labels are created once and stored from top to bottom, so notice.lines[0] is the
  // uppermost. Centres run from 190 px below the window's top to 190 + 7 x 78 = 736.
  for (int i = 0; i < kNoticeLines; ++i) {
    TextLabel& line = Label(scene, "Line", frame, {0.5f, 1.0f}, {0.0f, -190.0f - kNoticeLineHeight * static_cast<float>(i)},
                            {kNoticeWindow.x - 80.0f, kNoticeLineHeight - 8.0f}, kNoticeFont);
    notice.lines.emplace_back(line);
  }
  Image& bar = PictureElement(scene, "Progress", frame, {0.5f, 0.0f}, {0.0f, 80.0f}, {700.0f, 40.0f},
                              MakeSprite("Progress", kProgressColor, Sprite::Shape::RoundedRect));
  bar.fill = Image::Fill::Horizontal;
  notice.progress = bar;
  // Hidden separately from the panel, so showing a notice does not bring up the bar with it.
  bar.object().SetSwitchedOn(false);
  panelObject.SetSwitchedOn(false);
  return notice;
}

// Has to run after BuildSettingsPanel, which sets the privacy button read here. Each notice gets a
// panel of its own, so their text and closing time are independent.
void BuildNotices(engine::Scene& scene, const Tuning& t, Transform& canvas, UiSettings& ui) {
  auto& privacy = scene.CreateObject("PrivacyNotice").Add<PrivacyNotice>();
  privacy.privacyPolicyButton = ui.privacyPolicyButton;
  privacy.notice = BuildNoticePanel(scene, canvas, "Privacy Notice", 0.0f);
  auto& away = scene.CreateObject("AwayNotice").Add<AwayNotice>();
  away.notice = BuildNoticePanel(scene, canvas, "Away Notice", t.awayNoticeSeconds);
}

// One circle per ball kind, in the order of BallKinds(), so a sprite's index equals its kind's
// index. Filtering or sorting here would show the wrong ball for a kind.
std::vector<SpritePtr> BallSprites() {
  std::vector<SpritePtr> sprites;
  for (const BallKind& kind : BallKinds()) sprites.push_back(MakeSprite(kind.name, kind.color, Sprite::Shape::Circle));
  return sprites;
}

// The banner, interstitial and rewarded components each get a child object under the service, and
// the service is given all three. The AdLayer is a child as well, but it is not assigned to the
// service; it receives just its texts and balls from the tuning.
vesk::framework::core::ServiceAdvertisement& BuildAdvertising(engine::Scene& scene, const Tuning& t) {
  SceneObject& object = scene.CreateObject("ServiceAdvertisement");
  auto& service = object.Add<vesk::framework::core::ServiceAdvertisement>();
  service.adBanner = scene.CreateObject("AdBanner", &object.transform()).Add<AdBanner>();
  service.adInterstitial = scene.CreateObject("AdInterstitial", &object.transform()).Add<AdInterstitial>();
  service.adRewarded = scene.CreateObject("AdRewarded", &object.transform()).Add<AdRewarded>();
  auto& layer = scene.CreateObject("AdLayer", &object.transform()).Add<sdk::ads::AdLayer>();
  // Designated initialisers must follow the order in which the fields are declared, so keep this
  // order when adding one.
  layer.look = {.title = t.houseAdTitle,
                .headline = t.houseAdHeadline,
                .rewardedHeadline = t.houseAdRewardedHeadline,
                .action = t.houseAdAction,
                .bannerText = t.houseAdBannerText,
                .heroBall = t.houseAdHeroBall,
                .accentBall = t.houseAdAccentBall};
  return service;
}

}  // namespace

// The play scene has to be built first, since its player manager and spawners are copied into
// UiSettings before any element is made. The returned pointers refer to components in the scene
// and must not be used after it is gone.
ShopUi BuildShopUi(engine::Scene& scene, const PlayScene& play, const Tuning& t) {
  engine::Canvas& canvas = BuildCanvas(scene);
  auto& ui = scene.CreateObject("UiSettings").Add<UiSettings>();
  ui.playerManager = play.playerManager;
  ui.ballSpawner = play.ballSpawner;
  ui.ropeSpawner = play.ropeSpawner;
  ui.ballSprites = BallSprites();
  ui.greyColor = t.greyColor;
  ui.ballCostMultiplier = t.ballCostMultiplier;

  Transform& root = canvas.transform();
  BuildTopBar(scene, root, ui);
  BuildShopRow(scene, root, ui);
  BuildFirstPlayHint(scene, t, root);
  BuildSettingsPanel(scene, root, ui);
  BuildNotices(scene, t, root, ui);
  // Hooks up a TearFeedback that is already in the scene. If there is none, the lookup gives null
  // and the step is skipped, so one added after this call would not receive the canvas or the bar
  // height.
  if (TearFeedback* feedback = scene.FindFirst<TearFeedback>()) {
    feedback->screenCanvas = canvas;
    feedback->topBarHeight = kTopBarHeight;
  }

  // Music gets a new source of its own, while sound effects reuse the sound manager's, so a change
  // made through ui.audioSourceSound acts on the source that manager holds. Without a sound
  // manager the field keeps its initial value.
  ui.audioSourceMusic = scene.CreateObject("Music").Add<engine::AudioSource>();
  if (play.soundManager) ui.audioSourceSound = play.soundManager->audioSource;
  return {&ui, &BuildAdvertising(scene, t)};
}

}  // namespace scenes
