/*
 * Draws the banner and the house ad that AdNetwork reports as showing, each on its own canvas
 * above the game. The widgets are built once on the first frame; after that, each late frame reads
 * the network's state, switches the canvases on or off and fills in sizes, texts and colours. Taps
 * go the other way, from the buttons to AdNetwork, and do not touch the canvases directly. An ad
 * therefore disappears only once the network stops reporting it.
 */
#include "sdk/ads/ad_layer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_builder.h"
#include "sdk/ads/ad_network.h"

namespace sdk::ads {
namespace {

namespace ui = engine::ui_builder;
using engine::Color;
using engine::Sprite;

// The house style of the network's own ads.
constexpr Color kPaper{0.97f, 0.97f, 0.99f, 1.0f};
constexpr Color kInk{0.10f, 0.11f, 0.22f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.20f, 1.0f};
constexpr Color kGreen{0.18f, 0.80f, 0.42f, 1.0f};
// The alpha of 0.9 lets a trace of the game show through around the card.
constexpr Color kBackdrop{0.02f, 0.02f, 0.07f, 0.9f};
constexpr Color kCloseDisc{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kHint{1.0f, 1.0f, 1.0f, 0.7f};

// Above every canvas of the game; the house ad above the banner.
constexpr int kBannerSortingOrder = 1000;
constexpr int kHouseAdSortingOrder = 1001;

// Layout in canvas pixels of the engine's reference canvas, 1080 wide (the canvases keep it).
// The card: most of the screen wide, a portrait card that fits phones from 9:16 to 9:21.
constexpr glm::vec2 kCard{907.2f, 1179.4f};
// Also the gap between the card and the hint beneath it, so a change moves the hint along with the
// badge and the action button.
constexpr float kCardPad = 54.4f;
constexpr float kCardCornerShare = 0.06f;
constexpr glm::vec2 kBadge{88.9f, 63.5f};
constexpr float kBadgeCornerShare = 0.2f;
constexpr float kHeroBall = 326.6f;
constexpr float kAccentBall = 137.2f;
constexpr glm::vec2 kAction{544.3f, 136.1f};
constexpr float kActionCornerShare = 0.3f;
// The close control: a disc in the top-right corner, big enough for a thumb.
constexpr float kCloseSide = 118.8f;
constexpr float kCloseMargin = 43.2f;
constexpr float kCrossShare = 0.45f;  // the cross on it
// The banner strip keeps the banner's proportion, but never takes more than a quarter of the screen.
constexpr float kBannerMaxHeightShare = 0.25f;

// The centre of a box given by its top-left corner in its parent (y down), as ScreenRect places
// it: from the parent's centre, y up.
glm::vec2 FromTopLeft(glm::vec2 topLeft, glm::vec2 size, glm::vec2 parent) {
  // The badge, 88.9 by 63.5 at (54.4, 54.4) on the card, has its centre at (98.85, 86.15) from the
  // top left. Less half the card that is (-354.75, -503.55), and flipping y gives (-354.75,
  // 503.55).
  const glm::vec2 centre = topLeft + 0.5f * size - 0.5f * parent;
  return {centre.x, -centre.y};
}

engine::Canvas& MakeCanvas(engine::Scene& scene, engine::Transform& parent, const char* name, int sortingOrder) {
  engine::SceneObject& object = scene.CreateObject(name, &parent);
  auto& canvas = object.Add<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  // Starts switched off, so nothing is seen until OnLateFrame finds something to show.
  object.SetSwitchedOn(false);
  return canvas;
}

engine::TextLabel& CardText(engine::Scene& scene, const char* name, engine::Transform& card, glm::vec2 topLeft,
                            glm::vec2 size, float fontSize, Color color,
                            engine::TextLabel::Align align = engine::TextLabel::Align::Center) {
  // The anchor has to be the card's centre, since FromTopLeft measures from there.
  engine::TextLabel& label = ui::Label(scene, name, card, {0.5f, 0.5f}, FromTopLeft(topLeft, size, kCard), size, fontSize);
  label.color = color;
  label.align = align;
  return label;
}

}  // namespace

void AdLayer::OnFirstFrame() {
  BuildBanner();
  BuildHouseAd();
}

// Creates the strip, badge and line but leaves their real sizes to ShowBanner, because they follow
// from the banner height the network reports. The handles kept in banner_ are the parts it
// adjusts.
void AdLayer::BuildBanner() {
  engine::Scene& scene = this->scene();
  engine::Canvas& canvas = MakeCanvas(scene, transform(), "Ad Banner", kBannerSortingOrder);
  bannerCanvas_ = canvas;
  engine::SceneObject& strip = ui::Stretched(scene, "Banner Strip", canvas.transform(), {0.0f, 0.0f}, {1.0f, 0.0f});
  ui::Picture(strip, ui::MakeSprite("Banner Paper", kPaper, Sprite::Shape::Rect));
  // A tap on the banner opens its house ad; the press still counts for the game beneath.
  strip.Add<engine::Button>().onClick.Add(engine::HandlerKey{this}, [] { AdNetwork::TapBanner(); });
  banner_.strip = strip.Find<engine::ScreenRect>();

  engine::Image& badge =
      ui::PictureElement(scene, "Banner Badge", strip.transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                         ui::MakeSprite("Badge", kGold, Sprite::Shape::RoundedRect, kBadgeCornerShare));
  banner_.badge = badge.object().Find<engine::ScreenRect>();
  // Stretched over the badge, the text follows whatever size the badge is given, and only its font
  // size needs setting later.
  auto& badgeText = ui::Stretched(scene, "Badge Text", badge.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}).Add<engine::TextLabel>();
  badgeText.text = "AD";
  badgeText.color = kInk;
  banner_.badgeText = badgeText;
  engine::TextLabel& line = ui::Label(scene, "Banner Line", strip.transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
  line.color = kInk;
  line.align = engine::TextLabel::Align::Left;
  banner_.lineText = line;
  banner_.line = line.object().Find<engine::ScreenRect>();
}

// Lays out the card once, in fixed canvas pixels. Unlike the banner, nothing here is resized
// afterwards: ShowHouseAd changes only texts and ball colours.
void AdLayer::BuildHouseAd() {
  engine::Scene& scene = this->scene();
  engine::Canvas& canvas = MakeCanvas(scene, transform(), "House Ad", kHouseAdSortingOrder);
  canvas.takesEveryPress = true;
  houseAdCanvas_ = canvas;
  engine::Transform& root = canvas.transform();
  // Captures nothing, so the backdrop, the action button and the close control can each hold a
  // copy without depending on this layer's lifetime.
  const auto close = [] { AdNetwork::CloseShowingAd(); };

  // A tap anywhere closes the ad: the backdrop is one big button, the card's buttons close it too.
  engine::SceneObject& backdrop = ui::Stretched(scene, "Backdrop", root, {0.0f, 0.0f}, {1.0f, 1.0f});
  ui::Picture(backdrop, ui::MakeSprite("Backdrop", kBackdrop, Sprite::Shape::Rect));
  backdrop.Add<engine::Button>().onClick.Add(engine::HandlerKey{this}, close);

  engine::Transform& card =
      ui::PictureElement(scene, "Card", backdrop.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kCard,
                         ui::MakeSprite("Card", kPaper, Sprite::Shape::RoundedRect, kCardCornerShare))
          .transform();
  engine::Image& badge =
      ui::PictureElement(scene, "Badge", card, {0.5f, 0.5f}, FromTopLeft({kCardPad, kCardPad}, kBadge, kCard), kBadge,
                         ui::MakeSprite("Badge", kGold, Sprite::Shape::RoundedRect, kBadgeCornerShare));
  ui::Label(scene, "Badge Text", badge.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kBadge, 0.62f * kBadge.y, "AD").color = kInk;
  // The label starts 0.12 of the card's width past the pad, at 163.3, which leaves 20 pixels after
  // the badge's right edge at 143.3.
  CardText(scene, "Sponsored", card, {kCardPad + 0.12f * kCard.x, kCardPad}, {0.5f * kCard.x, kBadge.y}, 0.05f * kCard.x,
           kInk, engine::TextLabel::Align::Left)
      .text = "Sponsored";

  const glm::vec2 heroAt{0.5f * (kCard.x - kHeroBall), 0.18f * kCard.y};
  // The ball is made white here and gets its colour from the look in ShowHouseAd, as does the
  // accent ball.
  heroBall_ = ui::PictureElement(scene, "Hero Ball", card, {0.5f, 0.5f}, FromTopLeft(heroAt, glm::vec2(kHeroBall), kCard),
                                 glm::vec2(kHeroBall), ui::MakeSprite("Ball", engine::colors::kWhite, Sprite::Shape::Circle));
  // This puts the accent ball over the hero ball's lower right: its box starts at x 562.5, while
  // the hero's box runs from 290.3 to 616.9.
  const glm::vec2 accentAt{0.62f * kCard.x, heroAt.y + 0.62f * kHeroBall};
  accentBall_ = ui::PictureElement(scene, "Accent Ball", card, {0.5f, 0.5f},
                                   FromTopLeft(accentAt, glm::vec2(kAccentBall), kCard), glm::vec2(kAccentBall),
                                   ui::MakeSprite("Ball", engine::colors::kWhite, Sprite::Shape::Circle));

  // The texts stack downwards from here: the title takes 648.7 to 766.6, the headline 784.8 to
  // 857.4, and the action button starts at 988.9. A larger title must stay within the 18 pixels
  // before the headline.
  const float titleTop = 0.55f * kCard.y;
  title_ = CardText(scene, "Title", card, {0.0f, titleTop}, {kCard.x, 0.13f * kCard.x}, 0.13f * kCard.x, kInk);
  headline_ = CardText(scene, "Headline", card, {0.0f, titleTop + 0.15f * kCard.x}, {kCard.x, 0.08f * kCard.x},
                       0.065f * kCard.x, kInk);

  const glm::vec2 actionAt{0.5f * (kCard.x - kAction.x), kCard.y - kCardPad - kAction.y};
  ui::ButtonParts action =
      ui::MakeButton(scene, "Action", card, {0.5f, 0.5f}, FromTopLeft(actionAt, kAction, kCard), kAction,
                     ui::MakeSprite("Action", kGreen, Sprite::Shape::RoundedRect, kActionCornerShare));
  action.button.onClick.Add(engine::HandlerKey{this}, close);
  // The caption has no text yet; ShowHouseAd sets it from the look.
  action_ = ui::Label(scene, "Caption", action.button.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, kAction, 0.5f * kAction.y);

  // Measured from the top-right corner of the screen: 43.2 + 59.4 = 102.6 inwards on both axes, so
  // the disc's edge keeps the margin from both sides. The control hangs on the root, not on the
  // card, and so stays in the corner whatever the card's size.
  const glm::vec2 closeCentre(-(kCloseMargin + 0.5f * kCloseSide));
  ui::ButtonParts closeControl = ui::MakeButton(scene, "Close", root, {1.0f, 1.0f}, closeCentre, glm::vec2(kCloseSide),
                                                ui::MakeSprite("Close", kCloseDisc, Sprite::Shape::Disc));
  closeControl.button.onClick.Add(engine::HandlerKey{this}, close);
  closeButton_ = closeControl.button;
  ui::PictureElement(scene, "Cross", closeControl.button.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                     glm::vec2(kCrossShare * kCloseSide),
                     ui::MakeIcon("Cross", engine::colors::kWhite, Sprite::Icon::Cross));

  // On a 1080 wide canvas the hint is 54 high and its centre lies 671.1 below the middle: half the
  // card, one pad and half its own height.
  const float canvasWidth = canvas.referenceResolution.x;
  const glm::vec2 hintSize{canvasWidth, 0.05f * canvasWidth};
  ui::Label(scene, "Hint", root, {0.5f, 0.5f}, {0.0f, -0.5f * kCard.y - kCardPad - 0.5f * hintSize.y}, hintSize,
            0.04f * canvasWidth, "Tap anywhere to close")
      .color = kHint;
}

// Asking for the state each frame means that no event has to reach this layer when an ad opens or
// closes.
void AdLayer::OnLateFrame() {
  ShowBanner(AdNetwork::ShowingBanner());
  ShowHouseAd(AdNetwork::ShowingAd());
}

void AdLayer::ShowBanner(const std::optional<ShownBanner>& banner) {
  engine::Canvas* canvas = bannerCanvas_.Get();
  if (!canvas) return;
  // Both sizes must be positive, since the width is a divisor below. A banner without them counts
  // as not shown.
  const bool shown = banner && banner->widthPixels > 0 && banner->heightPixels > 0;
  // Switched before the widgets are checked, so a missing widget cannot keep an ended banner on
  // screen.
  canvas->object().SetSwitchedOn(shown);
  engine::ScreenRect* strip = banner_.strip.Get();
  if (!shown || !strip || !banner_.badge || !banner_.line) return;

  const glm::vec2 canvasSize = engine::CanvasSizeFor(*canvas, engine().ScreenSize());
  // The strip spans the canvas width and scales its height to match: a 320 by 50 banner on a 1080
  // by 1920 canvas becomes 168.75 high. A 300 by 250 one would be 900 and is held to a quarter of
  // the screen, 480.
  const float height = std::min(static_cast<float>(banner->heightPixels) * canvasSize.x / static_cast<float>(banner->widthPixels),
                                kBannerMaxHeightShare * canvasSize.y);
  const bool top = banner->position == AdPosition::Top;
  // Both anchors sit on the same edge, so the offsets alone give the height: from -height to 0 at
  // the top, from 0 to height at the bottom.
  strip->anchorMin = {0.0f, top ? 1.0f : 0.0f};
  strip->anchorMax = {1.0f, top ? 1.0f : 0.0f};
  strip->offsetMin = {0.0f, top ? -height : 0.0f};
  strip->offsetMax = {0.0f, top ? 0.0f : height};

  const float margin = 0.3f * height;
  // At a height of 168.75 the badge is 89.8 by 64.1 and the margin 50.6. The line then starts at
  // 191.0 and is 838.4 wide, which leaves one margin at the right edge.
  const glm::vec2 badge(1.4f * 0.38f * height, 0.38f * height);
  // Place is given the centre, hence the half width added to the left edge here and for the line.
  banner_.badge->Place({0.0f, 0.5f}, {margin + 0.5f * badge.x, 0.0f}, badge);
  banner_.badgeText->fontSize = 0.62f * badge.y;
  const float lineLeft = margin + badge.x + margin;
  const float lineWidth = canvasSize.x - lineLeft - margin;
  banner_.line->Place({0.0f, 0.5f}, {lineLeft + 0.5f * lineWidth, 0.0f}, {lineWidth, height});
  banner_.lineText->fontSize = 0.3f * height;
  banner_.lineText->text = look.bannerText;
}

void AdLayer::ShowHouseAd(const std::optional<ShownAd>& ad) {
  engine::Canvas* canvas = houseAdCanvas_.Get();
  if (!canvas) return;
  // As with the banner, the switch comes before the widget checks, so an ad that has ended always
  // goes off.
  canvas->object().SetSwitchedOn(ad.has_value());
  if (!ad || !title_ || !headline_ || !action_ || !heroBall_ || !accentBall_) return;
  title_->text = look.title;
  // Only the rewarded format has a headline of its own; any other format gets the common one.
  headline_->text = ad->format == AdFormat::Rewarded ? look.rewardedHeadline : look.headline;
  action_->text = look.action;
  heroBall_->color = look.heroBall;
  accentBall_->color = look.accentBall;
}

}  // namespace sdk::ads
