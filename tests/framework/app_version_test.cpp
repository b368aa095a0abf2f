// The version labels.
#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/ui.h"
#include "framework/utility/app_version_label.h"
#include "framework/utility/app_version_text.h"
#include "support/engine_test.h"

namespace vesk::testing {
namespace {

class AppVersionTest : public test_support::EngineTest {
 protected:
  template <class Label>
  engine::TextLabel& Place() {
    // The text label goes on before the version component, which looks for one on its own object.
    // Returning the text lets a test read what the component wrote.
    engine::SceneObject& object = scene().CreateObject("version");
    auto& text = object.Add<engine::TextLabel>();
    object.Add<Label>();
    return text;
  }
};

TEST_F(AppVersionTest, BothLabelsShowTheApplicationVersion) {
  // Set before the labels are made, so the version is there whenever they read it during the
  // frame.
  engine.App().version = "1.2.3";
  engine::TextLabel& text = Place<framework::utility::AppVersionText>();
  engine::TextLabel& label = Place<framework::utility::AppVersionLabel>();
  Frames(1);
  EXPECT_EQ(text.text, "V 1.2.3");
  EXPECT_EQ(label.text, "V 1.2.3");
}

TEST_F(AppVersionTest, ObjectWithoutATextLabelIsReported) {
  scene().CreateObject("bare").Add<framework::utility::AppVersionLabel>();
  Frames(1);
  // Exactly one report is expected for the one bare object.
  EXPECT_EQ(log.CountOf("AppVersionLabel: no text label on 'bare'"), 1);
}

}  // namespace
}  // namespace vesk::testing
