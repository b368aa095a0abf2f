// The game scene built in code: one mediator and one model wired at start-up, the global
// settings made, and the level manager's start announced once.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/base_mediator.h"
#include "game/app_manager.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/ui_manager.h"
#include "host/headless/headless_host.h"
#include "scenes/scene_index.h"
#include "support/game_test.h"

namespace vesk::testing {
namespace {

using framework::core::BaseMediator;
using framework::core::IReceivable;

// Launches the game scene in each test, steps it through frames, then looks up the live components
// by type and compares what they hold. Only is the lookup the wiring tests share, and it also
// checks that a type occurs once. Wiring is judged by pointer identity, while start-ups are
// counted through the fixture's log, which keeps its entries across a scene reload.
class GameSceneTest : public test_support::GameTest {
 protected:
  // The one component of its type.
  template <class T>
  T& Only() {
    const std::vector<T*> found = eng().GetScene().FindAll<T>();
    EXPECT_EQ(found.size(), 1u);
    // The count check above doesn't stop the test, so at() matters: with no component found it
    // throws instead of reading past the end.
    return *found.at(0);
  }
};

TEST_F(GameSceneTest, StartUpWiresOneMediatorAndOneModel) {
  Launch();
  Frames(3);
  auto& ui = Only<game::UIManager>();
  auto& app = Only<game::AppManager>();
  auto& gameManager = Only<game::GameManager>();
  const auto mediator = std::dynamic_pointer_cast<BaseMediator>(ui.Mediator());
  ASSERT_NE(mediator, nullptr);
  // Vector equality compares addresses in order, so a changed registration order fails just as a
  // missing receiver does.
  EXPECT_EQ(mediator->Receivables(), (std::vector<IReceivable*>{&ui, &app, &gameManager}));
  ASSERT_NE(ui.Model(), nullptr);
  EXPECT_EQ(ui.Model(), gameManager.Model());
  EXPECT_EQ(Only<game::LevelManager>().Mediator(), nullptr);
}

TEST_F(GameSceneTest, StartUpFixesTheGlobalSettings) {
  Launch();
  Frames(3);
  EXPECT_EQ(eng().App().targetFrameRate, 60);
  EXPECT_EQ(eng().Tweens().TweenCapacity(), 1000);
  EXPECT_EQ(eng().Tweens().SequenceCapacity(), 1000);
  EXPECT_EQ(prefs().GetInt("Level"), 1);
}

TEST_F(GameSceneTest, HeadlessRunLogsTheLevelManagersStartOnceAndNoErrors) {
  Launch();
  host::HeadlessHost host(eng());
  EXPECT_EQ(host.Run(60), 60u);
  EXPECT_EQ(log.CountOf("LevelManager Start"), 1);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(GameSceneTest, ReloadingTheSceneWiresAFreshMediator) {
  Launch();
  Frames(1);
  // Holding this pointer keeps the old mediator alive through the reload, so the new one can't
  // reuse its address and compare equal.
  const std::shared_ptr<framework::core::IMediator> first = Only<game::UIManager>().Mediator();
  eng().LoadSceneNow(scenes::kGameSceneIndex);
  Frames(1);
  const auto second = std::dynamic_pointer_cast<BaseMediator>(Only<game::UIManager>().Mediator());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Receivables().size(), 3u);
  EXPECT_EQ(log.CountOf("LevelManager Start"), 2);
}

}  // namespace
}  // namespace vesk::testing
