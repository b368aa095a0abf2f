// The game's managers and their start-up wiring.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/core/base_mediator.h"
#include "game/app_initializer.h"
#include "game/app_manager.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/scene_started_event_args.h"
#include "game/ui_manager.h"
#include "support/engine_test.h"
#include "support/frame_participants.h"

namespace vesk::testing {
namespace {

using framework::core::BaseEventArgs;
using framework::core::BaseManager;
using framework::core::BaseMediator;
using framework::core::IReceivable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A type derived from the scene-started event, which shows that forwarding also accepts subclasses
// and does not compare exact types.
struct LateSceneStarted : game::SceneStartedEventArgs {};

using GameManagersTest = test_support::EngineTest;

// ---- forwarding of scene-started events down the tree ----

struct Forwarder {
  const char* name;
  // Adds the manager to the scene it is given. It runs inside the test because the scene exists
  // only then, not when the cases are listed.
  std::function<BaseManager&(engine::Scene&)> make;
};
// Readable test names in CTest.
void PrintTo(const Forwarder& c, std::ostream* os) { *os << c.name; }
struct EventKind {
  const char* name;
  // Yields the event to send, or null for the case without an event.
  std::function<const BaseEventArgs*()> event;
  // Whether the children are expected to hear this event.
  bool forwarded;
};
// Readable test names in CTest.
void PrintTo(const EventKind& c, std::ostream* os) { *os << c.name; }

// These live at namespace scope, so the pointers the cases hand out stay valid throughout the
// tests and the lambdas need no capture.
const game::SceneStartedEventArgs kSceneStarted;
const LateSceneStarted kLateSceneStarted;
const Ping kPing;

// EngineTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ForwardingTest : public test_support::EngineTest, public ::testing::WithParamInterface<std::tuple<Forwarder, EventKind>> {};

TEST_P(ForwardingTest, OnlySceneStartedEventsReachEachChildOnceInOrder) {
  const auto& [forwarder, kind] = GetParam();
  BaseManager& manager = forwarder.make(scene());
  Journal journal;
  // The labels are deliberately not in alphabetical order: the expected journal then proves that
  // children are reached in the order they were injected.
  for (const char* label : {"second", "first", "third"})
    scene().CreateObject(label).Add<TestManager>(journal, label).InjectManager(manager);
  manager.Receive(kind.event());
  if (kind.forwarded) {
    EXPECT_THAT(journal, ElementsAre("second", "first", "third"));
  } else {
    EXPECT_THAT(journal, IsEmpty());
  }
  // Ignoring an event, even a null one, must not be logged as a problem.
  EXPECT_TRUE(log.Lines().empty());
}

template <class Manager>
BaseManager& MakeOnObject(engine::Scene& scene) {
  // The component is returned as its base type, so one function signature fits both kinds of
  // manager in the table.
  return scene.CreateObject("manager").Add<Manager>();
}

// Two managers combined with four events give eight tests. Null has to be ignored in the same way
// as an event of another type.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardingTest,
    ::testing::Combine(::testing::Values(Forwarder{"GameManager", MakeOnObject<game::GameManager>},
                                         Forwarder{"LevelManager", MakeOnObject<game::LevelManager>}),
                       ::testing::Values(EventKind{"SceneStarted", [] { return &kSceneStarted; }, true},
                                         EventKind{"DerivedSceneStarted", [] { return &kLateSceneStarted; }, true},
                                         EventKind{"OtherEvent", [] { return &kPing; }, false},
                                         EventKind{"NoEvent", [] { return nullptr; }, false})),
    [](const ::testing::TestParamInfo<std::tuple<Forwarder, EventKind>>& param) {
      // Joins both names, as in GameManagerSceneStarted. The parameter is a tuple without a name
      // member, so CaseName does not fit here. The names must stay free of spaces and punctuation,
      // which gtest rejects in test names.
      return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
    });

TEST_F(GameManagersTest, AppAndUiManagersIgnoreEveryEvent) {
  Journal journal;
  for (BaseManager* manager : std::initializer_list<BaseManager*>{&MakeOnObject<game::AppManager>(scene()),
                                                                  &MakeOnObject<game::UIManager>(scene())}) {
    // Each manager gets a child, so an event that was passed on would leave an entry in the
    // journal.
    scene().CreateObject("child").Add<TestManager>(journal, "child").InjectManager(*manager);
    manager->Receive(&kSceneStarted);
    manager->Receive(nullptr);
  }
  EXPECT_THAT(journal, IsEmpty());
}

// ---- the managers' own hooks ----

TEST_F(GameManagersTest, AppManagerFixesFrameRateAndTweenRoomAtCreation) {
  // If the rate were 60 from the start, the check after creation would prove nothing.
  ASSERT_NE(engine.App().targetFrameRate, 60);
  // No frame runs afterwards, so the settings have to be made while the component is being added.
  scene().CreateObject("app").Add<game::AppManager>();
  EXPECT_EQ(engine.App().targetFrameRate, 60);
  EXPECT_EQ(engine.Tweens().TweenCapacity(), 1000);
  EXPECT_EQ(engine.Tweens().SequenceCapacity(), 1000);
}

TEST_F(GameManagersTest, LevelManagerAnnouncesItsStartOnce) {
  scene().CreateObject("level").Add<game::LevelManager>();
  // Adding the component alone must not announce it; that waits for the first frame.
  EXPECT_EQ(log.CountOf("LevelManager Start"), 0);
  // Three frames, so a message repeated every frame would be counted three times and not once.
  Frames(3);
  EXPECT_EQ(log.CountOf("LevelManager Start"), 1);
}

TEST_F(GameManagersTest, LaterModelInjectionReplacesTheModel) {
  auto& manager = scene().CreateObject("game").Add<game::GameManager>();
  // Both models sit on the same store and hold equal values, so only comparing the pointers can
  // tell which one the manager kept.
  auto first = std::make_shared<game::GameModel>(engine.Prefs());
  auto second = std::make_shared<game::GameModel>(engine.Prefs());
  manager.InjectModel(first);
  manager.InjectModel(second);
  EXPECT_EQ(manager.Model(), second);
}

// ---- start-up wiring ----

class AppInitializerTest : public test_support::EngineTest {
 protected:
  // Managers first, in an order unlike the wiring's, then the initializer.
  void Build(bool withAppManager = true) {
    // The initializer's fields are set only after it has been added, so its wiring has to wait
    // until EndBuild. Without this bracket it would run with the fields still unset.
    scene().BeginBuild();
    gameManager = &scene().CreateObject("GameManager").Add<game::GameManager>();
    // When left out, the pointer stays null and is handed to the initializer that way.
    if (withAppManager) appManager = &scene().CreateObject("AppManager").Add<game::AppManager>();
    uiManager = &scene().CreateObject("UIManager").Add<game::UIManager>();
    auto& initializer = scene().CreateObject("AppInitializer").Add<game::AppInitializer>();
    initializer.gameManager = gameManager;
    initializer.appManager = appManager;
    initializer.uiManager = uiManager;
    scene().EndBuild();
  }

  game::AppManager* appManager = nullptr;
  game::GameManager* gameManager = nullptr;
  game::UIManager* uiManager = nullptr;
};

TEST_F(AppInitializerTest, WiresOneMediatorInTheOrderUiAppGameAndOneSharedModel) {
  Build();
  // The receiver list is read through BaseMediator, so the mediator is cast to that type first; a
  // null result means it is of another kind.
  const auto mediator = std::dynamic_pointer_cast<BaseMediator>(uiManager->Mediator());
  ASSERT_NE(mediator, nullptr);
  // Build creates the game manager first and the UI manager last, the reverse of this list, so the
  // order can only come from the wiring and not from creation.
  EXPECT_EQ(mediator->Receivables(), (std::vector<IReceivable*>{uiManager, appManager, gameManager}));
  EXPECT_EQ(appManager->Mediator(), mediator);
  EXPECT_EQ(gameManager->Mediator(), mediator);
  ASSERT_NE(gameManager->Model(), nullptr);
  // The same shared object, not two models with equal content.
  EXPECT_EQ(gameManager->Model(), uiManager->Model());
  // Level 1 is the default written on a first run, which shows that the model was made on the
  // engine's own store.
  EXPECT_EQ(engine.Prefs().GetInt("Level"), 1);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(AppInitializerTest, SideWaysEventsReachTheOtherManagers) {
  Build();
  Journal journal;
  auto& child = scene().CreateObject("child").Add<TestManager>(journal, "under game");
  // The child hangs under the game manager, while the event is sent from the app manager. It can
  // arrive only through the mediator, which hands it to the game manager, which forwards it down
  // to its children.
  child.InjectManager(*gameManager);
  appManager->Broadcast(&kSceneStarted);
  // One entry also rules out the event being delivered twice.
  EXPECT_THAT(journal, ElementsAre("under game"));
}

TEST_F(AppInitializerTest, MissingManagerIsReportedAndNothingCrashes) {
  Build(false);
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  // Stops here unless there is exactly one error, so errors[0] below exists.
  ASSERT_EQ(errors.size(), 1u);
  // Only the beginning is fixed: the failure has to name the object it happened on, while the
  // cause that follows may be worded freely.
  EXPECT_THAT(errors[0], ::testing::StartsWith("OnCreated of a component on 'AppInitializer' failed"));
  // The scene has to keep running with its managers left partly wired.
  Frames(2);
}

}  // namespace
}  // namespace vesk::testing
