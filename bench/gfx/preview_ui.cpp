/*
 * Builds the preview's interface as a flat list of elements with fixed texts and prices. Layout
 * takes positions and sizes in reference units, converts them to pixels and appends them; the Add
 * functions place the counters, corner ring, shop buttons and banner through it. Backgrounds are
 * added before what lies on them, so the list runs from back to front. The top groups hang from
 * the upper edge and the shop and banner from the lower one, so extra height opens space between
 * them.
 */
#include "preview_ui.h"

#include <algorithm>
#include <string>

namespace gfx::preview {
namespace {

constexpr float kReferenceWidth = 540.0f;  // layout units: a 540-pixel-wide portrait screen
constexpr float kMargin = 14.0f;
constexpr float kPillHeight = 58.0f;
constexpr float kBannerHeight = 84.0f;
constexpr float kButtonHeight = 150.0f;

constexpr Color kPanel{0.05f, 0.06f, 0.16f, 0.72f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.10f, 0.11f, 0.22f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.20f, 1.0f};
constexpr Color kBallBlue{0.26f, 0.56f, 1.0f, 1.0f};
constexpr Color kNextBall{0.96f, 0.28f, 0.36f, 1.0f};
constexpr Color kShopGrey{0.56f, 0.57f, 0.63f, 1.0f};
constexpr Color kTextShadow{0.0f, 0.0f, 0.0f, 0.35f};

// Lays elements out in reference units scaled to the real width.
class Layout {
 public:
  // Scale follows width alone: 1080 by 2400 pixels gives scale 2 and a layout of 540 by 1200
  // units. Width is raised to at least 1 so that the scale is never zero, and scale_ must stay
  // declared before the two members computed from it.
  Layout(int width, int height)
      : scale_(static_cast<float>(std::max(width, 1)) / kReferenceWidth),
        width_(static_cast<float>(width) / scale_),
        height_(static_cast<float>(height) / scale_) {}

  float Width() const { return width_; }
  float Height() const { return height_; }

  // The returned reference points into elements_, so finish changing the element before adding
  // another: growth of the vector can move it.
  UiElementDesc& Image(glm::vec2 at, glm::vec2 size, Color color, SpriteShape sprite,
                       float corner = 0.0f, float shadow = 0.0f) {
    UiElementDesc element;
    element.position = at * scale_;
    element.size = size * scale_;
    element.imageColor = color;
    element.sprite = sprite;
    element.cornerRadius = corner * scale_;
    element.shadow = shadow * scale_;
    elements_.push_back(element);
    return elements_.back();
  }

  UiElementDesc& Text(glm::vec2 at, glm::vec2 size, std::string text, float textSize, Color color,
                      HorizontalAlign align = HorizontalAlign::Center) {
    // Text rides on an image element with a fully transparent colour, which gives it a box to
    // align in without a visible background.
    UiElementDesc& element = Image(at, size, Color(0.0f), SpriteShape::RoundedRect);
    element.text = std::move(text);
    element.textStyle.size = textSize * scale_;
    element.textStyle.color = color;
    element.textStyle.horizontal = align;
    return element;
  }

  // Text with a soft dark edge so it reads on bright buttons.
  UiElementDesc& ButtonText(glm::vec2 at, glm::vec2 size, std::string text, float textSize) {
    UiElementDesc& element = Text(at, size, std::move(text), textSize, kWhite);
    element.textStyle.outlineColor = kTextShadow;
    element.textStyle.outlineWidth = 0.07f;
    return element;
  }

  UiElementDesc& Icon(glm::vec2 at, glm::vec2 size, Color color, IconShape icon) {
    UiElementDesc& element = Image(at, size, color, SpriteShape::Icon);
    element.icon = icon;
    return element;
  }

  // Moves the list out, so this is the last call on a layout.
  std::vector<UiElementDesc> Take() { return std::move(elements_); }

 private:
  float scale_;
  float width_, height_;
  std::vector<UiElementDesc> elements_;
};

void AddCounters(Layout& ui) {
  const float w = ui.Width();
  ui.Image({kMargin, kMargin}, {196, kPillHeight}, kPanel, SpriteShape::RoundedRect, 29, 6);
  ui.Icon({kMargin + 6, kMargin + 5}, {48, 48}, kGold, IconShape::Coin);
  ui.Text({kMargin + 66, kMargin}, {120, kPillHeight}, "1250", 34, kWhite, HorizontalAlign::Left);

  // Worked out from the right edge: 540 - 14 - 58 - 12 - 164 = 292, so the panel ends at 456, 12
  // units before the gear's disc at 468.
  const float countLeft = w - kMargin - kPillHeight - 12 - 164;
  ui.Image({countLeft, kMargin}, {164, kPillHeight}, kPanel, SpriteShape::RoundedRect, 29, 6);
  ui.Image({countLeft + 6, kMargin + 5}, {48, 48}, kBallBlue, SpriteShape::Ball);
  ui.Text({countLeft + 64, kMargin}, {92, kPillHeight}, "520", 34, kWhite, HorizontalAlign::Left);

  ui.Image({w - kMargin - kPillHeight, kMargin}, {kPillHeight, kPillHeight}, kWhite,
           SpriteShape::Circle, 0, 6);
  // An inset of 12 and a size reduced by 24 centre the gear in its disc.
  ui.Icon({w - kMargin - kPillHeight + 12, kMargin + 12}, {kPillHeight - 24, kPillHeight - 24}, kInk, IconShape::Gear);
}

// The corner fill image: a ring that fills clockwise as the next ball comes due.
void AddCornerFill(Layout& ui) {
  const glm::vec2 at(kMargin, kMargin + kPillHeight + 12);
  ui.Image(at, {64, 64}, kPanel, SpriteShape::Circle, 0, 5);
  // The offsets are half the size differences, (64 - 56) / 2 = 4 and (64 - 42) / 2 = 11, so the
  // three circles share a centre. The ball covers the middle of the gold disc and leaves a ring 7
  // units wide.
  UiElementDesc& fill = ui.Image(at + glm::vec2(4), {56, 56}, kGold, SpriteShape::Circle);
  fill.fill = FillMode::Radial;
  fill.fillShare = 0.65f;
  ui.Image(at + glm::vec2(11), {42, 42}, kBallBlue, SpriteShape::Ball);
}

void AddShopButtons(Layout& ui) {
  const float w = ui.Width();
  // Stacked up from the bottom: at a height of 960 this is 960 - 84 - 18 - 150 = 708, leaving 18
  // units between the buttons and the banner.
  const float top = ui.Height() - kBannerHeight - 18 - kButtonHeight;
  const float side = 156;

  // Buy ball: the current kind, an arrow, the next kind, and its price.
  ui.Image({kMargin, top}, {side, kButtonHeight}, kBallBlue, SpriteShape::RoundedRect, 26, 9);
  ui.ButtonText({kMargin, top + 8}, {side, 30}, "BUY BALL", 21);
  ui.Image({kMargin + 22, top + 46}, {46, 46}, kBallBlue, SpriteShape::Ball, 0, 3);
  ui.Icon({kMargin + 69, top + 59}, {20, 20}, kWhite, IconShape::ArrowRight);
  ui.Image({kMargin + 88, top + 46}, {46, 46}, kNextBall, SpriteShape::Ball, 0, 3);
  ui.ButtonText({kMargin, top + 100}, {side, 40}, "$ 90", 32);

  // Sell: the big one in the middle.
  const float sellWidth = 184;
  // Centred, this spans 178 to 362. The side buttons end at 170 and start at 370, so the gap is 8
  // units on both sides; a wider button would use that up.
  const float sellLeft = 0.5f * (w - sellWidth);
  // Raised by 14 and made 14 taller, so its lower edge stays level with the side buttons.
  ui.Image({sellLeft, top - 14}, {sellWidth, kButtonHeight + 14}, Color(0.18f, 0.80f, 0.42f, 1.0f),
           SpriteShape::RoundedRect, 30, 10);
  ui.ButtonText({sellLeft, top + 8}, {sellWidth, 70}, "SELL", 52);
  ui.ButtonText({sellLeft, top + 84}, {sellWidth, 44}, "$ 520", 34);

  // Income: greyed out in the shop's grey while the cash is short.
  const float incomeLeft = w - kMargin - side;
  ui.Image({incomeLeft, top}, {side, kButtonHeight}, kShopGrey, SpriteShape::RoundedRect, 26, 9);
  ui.ButtonText({incomeLeft, top + 8}, {side, 30}, "INCOME", 21);
  ui.ButtonText({incomeLeft, top + 42}, {side, 46}, "Lv 3", 36);
  ui.ButtonText({incomeLeft, top + 100}, {side, 40}, "$ 300", 32);
}

void AddBanner(Layout& ui) {
  const float w = ui.Width();
  const float top = ui.Height() - kBannerHeight;
  ui.Text({kMargin, top - 26}, {120, 22}, "v0.1.0", 16, Color(1.0f, 1.0f, 1.0f, 0.6f),
          HorizontalAlign::Left);
  ui.Image({0, top}, {w, kBannerHeight}, Color(0.97f, 0.97f, 0.99f, 1.0f),
           SpriteShape::RoundedRect);
  // The 26 units above the 32-unit badge leave 26 below it, centring it in the 84-unit banner.
  ui.Image({kMargin, top + 26}, {44, 32}, kGold, SpriteShape::RoundedRect, 6);
  ui.Text({kMargin, top + 26}, {44, 32}, "AD", 20, kInk);
  // The width takes off both margins and the 58 units up to the text, so its box ends at the right
  // margin: 72 + 454 = 526.
  ui.Text({kMargin + 58, top}, {w - kMargin * 2 - 58, kBannerHeight},
          "Ropefall \u2022 drop more balls!", 24, kInk, HorizontalAlign::Left);
}

}  // namespace

std::vector<UiElementDesc> BuildPreviewUi(int width, int height) {
  Layout ui(width, height);
  AddCounters(ui);
  AddCornerFill(ui);
  AddShopButtons(ui);
  AddBanner(ui);
  return ui.Take();
}

}  // namespace gfx::preview
