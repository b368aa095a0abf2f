/*
 * Lays out the banner strip and the full-screen house ad as lists of UI elements in screen pixels,
 * with y growing downwards. Box and Text make the single elements, and the two Append functions
 * place them back to front at the end of the caller's list. Nearly every measure is a share of the
 * screen, the strip or the card, so the layouts scale with the screen. Nothing is kept between
 * calls.
 */
#include "gfx/scene/ad_overlay.h"

#include <algorithm>
#include <string>

namespace gfx {
namespace {

constexpr Color kPaper{0.97f, 0.97f, 0.99f, 1.0f};
constexpr Color kInk{0.10f, 0.11f, 0.22f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.20f, 1.0f};
constexpr Color kBallBlue{0.26f, 0.56f, 1.0f, 1.0f};
constexpr Color kGreen{0.18f, 0.80f, 0.42f, 1.0f};
constexpr Color kBackdrop{0.02f, 0.02f, 0.07f, 0.9f};
constexpr Color kCloseDisc{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kHint{1.0f, 1.0f, 1.0f, 0.7f};

// The house ad card: a portrait card most of the screen wide, never taller than most of it.
constexpr float kCardWidthShare = 0.84f;
constexpr float kCardAspect = 1.3f;  // height over width
constexpr float kCardMaxHeightShare = 0.72f;
// The close control: a disc in the top-right corner, big enough for a thumb.
constexpr float kCloseShare = 0.11f;   // of the screen's width
constexpr float kCloseMargin = 0.04f;  // of the screen's width

UiElementDesc Box(glm::vec2 at, glm::vec2 size, Color color, SpriteShape sprite = SpriteShape::RoundedRect,
                  float corner = 0.0f) {
  UiElementDesc element;
  element.position = at;
  element.size = size;
  element.imageColor = color;
  element.sprite = sprite;
  element.cornerRadius = corner;
  return element;
}

// Text is a box whose image colour is all zeros, alpha included, so that only the letters show.
UiElementDesc Text(glm::vec2 at, glm::vec2 size, std::string text, float height, Color color,
                   HorizontalAlign align = HorizontalAlign::Center) {
  UiElementDesc element = Box(at, size, Color(0.0f));
  element.text = std::move(text);
  element.textStyle.size = height;
  element.textStyle.color = color;
  element.textStyle.horizontal = align;
  return element;
}

// The small gold "AD" badge both pieces carry, left-aligned at `at`.
void AddBadge(glm::vec2 at, float height, std::vector<UiElementDesc>& out) {
  const glm::vec2 size(1.4f * height, height);
  out.push_back(Box(at, size, kGold, SpriteShape::RoundedRect, 0.2f * height));
  out.push_back(Text(at, size, "AD", 0.62f * height, kInk));
}

// Without a default case, a compiler that checks enum switches can point out a newly added format;
// until it gets a case, it would share the general headline.
std::string HeadlineOf(const sdk::ads::ShownAd& ad) {
  switch (ad.format) {
    case sdk::ads::AdFormat::Rewarded: return "Watch to earn coins";
    case sdk::ads::AdFormat::Banner:
    case sdk::ads::AdFormat::Interstitial: break;
  }
  return "Drop more balls!";
}

}  // namespace

void AppendBanner(const BannerSlot& banner, glm::vec2 screenSize, std::vector<UiElementDesc>& out) {
  // The tests are negated comparisons so that NaN is turned away along with zero and negative
  // sizes; the width test also protects the division below.
  if (!(banner.sizePixels.x > 0.0f) || !(banner.sizePixels.y > 0.0f) || !(screenSize.x > 0.0f)) return;
  // A 320 by 50 banner on a 1080 by 1920 screen becomes 168.75 high. The cap, 480 there, keeps a
  // tall banner from taking more than a quarter of the screen.
  const float height = std::min(banner.sizePixels.y * screenSize.x / banner.sizePixels.x, 0.25f * screenSize.y);
  const float top = banner.position == sdk::ads::AdPosition::Top ? 0.0f : screenSize.y - height;
  out.push_back(Box({0.0f, top}, {screenSize.x, height}, kPaper));
  const float margin = 0.3f * height;
  const float badge = 0.38f * height;
  AddBadge({margin, top + 0.5f * (height - badge)}, badge, out);
  // The factor 1.4 is the badge's width over its height in AddBadge; change both together or the
  // text will overlap the badge or drift from it.
  const float textLeft = margin + 1.4f * badge + margin;
  out.push_back(Text({textLeft, top}, {screenSize.x - textLeft - margin, height}, "Ropefall \u2022 drop more balls!",
                     0.3f * height, kInk, HorizontalAlign::Left));
}

// AppendHouseAd draws the disc from this same box, so a caller testing taps against it matches
// what is seen. Both margins come from the width: a screen 1000 wide gives a side of 110 at (850,
// 40).
ScreenBox HouseAdCloseControl(glm::vec2 screenSize) {
  const float side = kCloseShare * screenSize.x;
  const float margin = kCloseMargin * screenSize.x;
  return {{screenSize.x - margin - side, margin}, {side, side}};
}

void AppendHouseAd(const sdk::ads::ShownAd& ad, glm::vec2 screenSize, std::vector<UiElementDesc>& out) {
  out.push_back(Box({0.0f, 0.0f}, screenSize, kBackdrop, SpriteShape::RoundedRect));
  const float width = kCardWidthShare * screenSize.x;
  // On a 1000 by 2000 screen the card is 840 by 1092. On a 1000 by 1000 one the height cap wins
  // and it is 840 by 720, so below this point sizes follow the width while the picture and title
  // are placed by card.y.
  const glm::vec2 card(width, std::min(kCardAspect * width, kCardMaxHeightShare * screenSize.y));
  const glm::vec2 at = 0.5f * (screenSize - card);
  UiElementDesc paper = Box(at, card, kPaper, SpriteShape::RoundedRect, 0.06f * width);
  paper.shadow = 0.04f * width;
  out.push_back(paper);

  const float pad = 0.06f * width;
  AddBadge(at + glm::vec2(pad), 0.07f * width, out);
  // The badge is 1.4 * 0.07 = 0.098 of the card's width, so starting 0.12 along leaves a gap of
  // 0.022 before the label.
  out.push_back(Text(at + glm::vec2(pad + 0.12f * width, pad), {0.5f * width, 0.07f * width}, "Sponsored",
                     0.05f * width, kInk, HorizontalAlign::Left));
  // A big shaded ball over a smaller one, as the game's own balls look.
  const float ball = 0.36f * width;
  out.push_back(Box(at + glm::vec2(0.5f * (width - ball), 0.18f * card.y), glm::vec2(ball), kBallBlue, SpriteShape::Ball));
  out.push_back(Box(at + glm::vec2(0.5f * width + 0.12f * width, 0.18f * card.y + 0.62f * ball), glm::vec2(0.42f * ball),
                    kGold, SpriteShape::Ball));
  out.push_back(Text(at + glm::vec2(0.0f, 0.55f * card.y), {width, 0.13f * width}, "Ropefall", 0.13f * width, kInk));
  out.push_back(Text(at + glm::vec2(0.0f, 0.55f * card.y + 0.15f * width), {width, 0.08f * width}, HeadlineOf(ad),
                     0.065f * width, kInk));
  const glm::vec2 action(0.6f * width, 0.15f * width);
  // Measured up from the card's bottom edge, so the button keeps its padding when the height cap
  // shortens the card.
  const glm::vec2 actionAt = at + glm::vec2(0.5f * (width - action.x), card.y - pad - action.y);
  UiElementDesc button = Box(actionAt, action, kGreen, SpriteShape::RoundedRect, 0.3f * action.y);
  button.shadow = 0.06f * action.y;
  button.text = "PLAY NOW";
  button.textStyle.size = 0.5f * action.y;
  out.push_back(button);

  const ScreenBox close = HouseAdCloseControl(screenSize);
  out.push_back(Box(close.position, close.size, kCloseDisc, SpriteShape::Circle));
  out.push_back(Text(close.position, close.size, "\u2715", 0.6f * close.size.x, kWhite));
  // The card is centred and at most 0.72 of the screen high, which leaves at least 0.14 of the
  // height below it for this line.
  out.push_back(Text({0.0f, at.y + card.y + pad}, {screenSize.x, 0.05f * screenSize.x}, "Tap anywhere to close",
                     0.04f * screenSize.x, kHint));
}

}  // namespace gfx
