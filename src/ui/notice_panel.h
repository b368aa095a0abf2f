#pragma once
// A short notice over the play: a window with a title, a few lines and a close button (a press
// anywhere on the window closes it too). The privacy notice and what the time away brought use
// it. The game goes on behind it.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class NoticePanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;  // shown and hidden as a whole
  engine::Ref<engine::TextLabel> title;
  std::vector<engine::Ref<engine::TextLabel>> lines;  // top to bottom; unused ones are hidden
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> windowButton;  // the window itself: a press on it closes too
  engine::Ref<engine::Image> progress;        // a bar under the lines, hidden unless set
  // The window fits what it shows: this tall with no line, one line's height more for each and
  // the bar's room more while the bar shows.
  engine::Ref<engine::ScreenRect> windowRect;
  float emptyHeight = 0.0f;
  float lineHeight = 0.0f;
  float barRoom = 0.0f;
  // Closes by itself after this many real seconds shown (0: stays until closed).
  float closeAfterSeconds = 0.0f;

  void Show(const std::string& titleText, const std::vector<std::string>& lineTexts);
  // A bar 0..1 under the lines while the notice tells of work under way; below 0 hides it.
  void SetProgress(float share);
  void Hide();
  bool Showing() const;
  // The texts shown, for the page's tests and the log.
  std::string Text() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void FitWindow();

  double shownSeconds_ = 0.0;
  std::size_t shownLines_ = 0;
};
