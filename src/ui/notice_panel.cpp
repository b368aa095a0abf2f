/*
 * Fills a fixed set of labels with a title and lines, fits the window to what is in use and
 * switches the whole panel on or off. Show has to come before SetProgress, since it hides the bar.
 * Whether the notice is up is read from the panel object's own switch, so there is no second flag
 * to keep in step.
 */
#include "ui/notice_panel.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

void NoticePanel::OnFirstFrame() {
  for (const engine::Ref<engine::Button>& button : {closeButton, windowButton})
    if (engine::Button* live = button.Get()) live->onClick.Add({this, {}}, [this] { Hide(); });
}

void NoticePanel::Show(const std::string& titleText, const std::vector<std::string>& lineTexts) {
  if (engine::TextLabel* label = title.Get()) label->text = titleText;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::TextLabel* label = lines[i].Get();
    if (!label) continue;
    // Every label is visited, so lines left from a longer notice are emptied and switched off;
    // texts beyond the last label are dropped.
    const bool used = i < lineTexts.size();
    label->text = used ? lineTexts[i] : std::string();
    label->object().SetSwitchedOn(used);
  }
  // FitWindow, reached through SetProgress below, reads this count, so it is set first.
  shownLines_ = lineTexts.size() < lines.size() ? lineTexts.size() : lines.size();
  SetProgress(-1.0f);
  if (engine::SceneObject* live = panel.Get()) live->SetSwitchedOn(true);
  shownSeconds_ = 0.0;
}

void NoticePanel::SetProgress(float share) {
  engine::Image* bar = progress.Get();
  if (!bar) return;
  bar->object().SetSwitchedOn(share >= 0.0f);
  bar->fillShare = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
  FitWindow();
}

void NoticePanel::FitWindow() {
  engine::ScreenRect* rect = windowRect.Get();
  if (!rect) return;
  const engine::Image* bar = progress.Get();
  const bool barShown = bar && bar->object().IsSwitchedOn();
  const float height = emptyHeight + lineHeight * static_cast<float>(shownLines_) + (barShown ? barRoom : 0.0f);
  // Half the height goes to each side of 0: 100 empty, three lines of 40 and 30 for the bar make
  // 250, so -125 and 125.
  rect->offsetMin.y = -height * 0.5f;
  rect->offsetMax.y = height * 0.5f;
}

void NoticePanel::Hide() {
  if (engine::SceneObject* live = panel.Get()) live->SetSwitchedOn(false);
}

bool NoticePanel::Showing() const {
  const engine::SceneObject* live = panel.Get();
  return live && live->IsSwitchedOn();
}

std::string NoticePanel::Text() const {
  std::string text;
  if (const engine::TextLabel* label = title.Get()) text = label->text;
  for (const engine::Ref<engine::TextLabel>& line : lines)
    if (const engine::TextLabel* label = line.Get(); label && label->object().IsSwitchedOn()) text += "\n" + label->text;
  return text;
}

void NoticePanel::OnFrame() {
  if (!Showing() || closeAfterSeconds <= 0.0f) return;
  // Real time keeps the notice closing on schedule even while game time stands still.
  shownSeconds_ += static_cast<double>(engine().GetTime().RealFrameDelta());
  if (shownSeconds_ >= static_cast<double>(closeAfterSeconds)) Hide();
}
