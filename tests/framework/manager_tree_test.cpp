// Manager tree, mediator, presenters and views: routing, the once-only wiring and its misuse.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/base_mediator.h"
#include "support/case_name.h"
#include "support/engine_test.h"
#include "support/frame_participants.h"

namespace vesk::testing {
namespace {

using framework::core::BaseMediator;
using framework::core::IReceivable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three managers, a presenter with its view, and two mediators, all unwired.
struct World {
  // The managers are made in the initialiser list because they are references and must be bound
  // there. The body can then build the view and presenter, which need journal and each other.
  explicit World(engine::Scene& scene) : a(Make(scene, "a")), b(Make(scene, "b")), c(Make(scene, "c")) {
    // Creation hooks wait until EndBuild, so presenter->view can be assigned after both components
    // exist but before any hook reads it. Assigning it after EndBuild would leave the presenter
    // without a view during its own setup.
    scene.BeginBuild();
    view = &scene.CreateObject("view").Add<TestView>();
    presenter = &scene.CreateObject("presenter").Add<TestPresenter>(journal, "p");
    presenter->view = view;
    scene.EndBuild();
  }

  // The label is both the object's name and the text the manager writes to the journal when it
  // receives something. A journal of "c", "b" therefore reads as the order in which managers heard
  // an event.
  TestManager& Make(engine::Scene& scene, const std::string& label) {
    return scene.CreateObject(label).Add<TestManager>(journal, label);
  }

  // Must stay declared before a, b and c: members are initialised in declaration order, and Make
  // hands journal to each manager.
  Journal journal;
  TestManager& a;
  TestManager& b;
  TestManager& c;
  TestView* view = nullptr;
  TestPresenter* presenter = nullptr;
  // Two separate mediators, so a refused second injection can be told apart from the first one
  // that was kept.
  std::shared_ptr<BaseMediator> m1 = std::make_shared<BaseMediator>();
  std::shared_ptr<BaseMediator> m2 = std::make_shared<BaseMediator>();
  Ping ping;
};

class ManagerTreeTest : public test_support::EngineTest {
 protected:
  // The base class is constructed first, so scene() is ready when world is built from it.
  ManagerTreeTest() : world(scene()) {}
  // Destroys the whole object that owns the component, at once rather than at the end of a frame.
  // The tests don't use the destroyed component's reference afterwards.
  void DestroyNow(engine::Component& component) { scene().DestroyNow(component.object()); }

  World world;
};

// Gives a braced list the vector type that Receivables() is compared with. The surrounding call
// also keeps the commas from splitting the macro's arguments. Since vectors are compared, order
// counts as well as content.
std::vector<IReceivable*> Receivers(std::initializer_list<IReceivable*> list) { return list; }

// ---- misuse: logged once at its level, nothing changes ----

struct MisuseCase {
  const char* name;
  // Brings the world into the state in which the next call is wrong; whatever it logs is
  // discarded.
  std::function<void(World&)> arrange;
  // The single wrong call under test, which must log exactly one line.
  std::function<void(World&)> misuse;
  engine::LogLevel level;
  std::string message;
  // Checks the wiring or the journal after the refused call, to show that it left no partial
  // effect.
  std::function<void(World&)> expectUnchanged;
};
// Readable test names in CTest.
void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used instead of TestWithParam because EngineTest already brings in the
// test base class, which may be inherited only once.
class FrameMisuseTest : public test_support::EngineTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(FrameMisuseTest, LogsOnceAndChangesNothing) {
  World world(scene());
  const MisuseCase& c = GetParam();
  c.arrange(world);
  // Drops lines logged while building and arranging, so the count below covers the misuse alone.
  log.Clear();
  c.misuse(world);
  const std::vector<engine::LogCapture::Line> lines = log.Lines();
  // An assertion that stops the test, because lines[0] is read next and would be out of range on
  // an empty log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, c.level);
  EXPECT_EQ(lines[0].text, c.message);
  c.expectUnchanged(world);
}

// For cases where a freshly built, unwired World is already the wrong state.
const auto kNothing = [](World&) {};

// Level and text are both compared exactly. Broadcasting sideways without a mediator is only a
// warning, while going upward without a parent is an error. A presenter without a manager has its
// own message, different from the one a plain manager logs.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameMisuseTest,
    ::testing::Values(
        MisuseCase{"SameMediatorTwice", [](World& w) { w.a.InjectMediator(w.m1); },
                   [](World& w) { w.a.InjectMediator(w.m1); }, engine::LogLevel::Error,
                   "[_mediator] already added to [TestManager]",
                   [](World& w) {
                     // A single entry shows that the refused second call did not register the
                     // manager again with the same mediator.
                     EXPECT_EQ(w.m1->Receivables(), Receivers({&w.a}));
                     EXPECT_EQ(w.a.Mediator(), w.m1);
                   }},
        MisuseCase{"SecondMediator", [](World& w) { w.a.InjectMediator(w.m1); },
                   [](World& w) { w.a.InjectMediator(w.m2); }, engine::LogLevel::Error,
                   "[_mediator] already added to [TestManager]",
                   [](World& w) {
                     EXPECT_EQ(w.a.Mediator(), w.m1);
                     // The refusal has to come before registration: if m2 listed the manager, it
                     // would hear m2's events while still pointing at m1.
                     EXPECT_THAT(w.m2->Receivables(), IsEmpty());
                   }},
        MisuseCase{"EmptyMediator", kNothing, [](World& w) { w.a.InjectMediator(nullptr); }, engine::LogLevel::Error,
                   "[_mediator] missing for [TestManager]", [](World& w) { EXPECT_EQ(w.a.Mediator(), nullptr); }},
        MisuseCase{"SecondParent", [](World& w) { w.a.InjectManager(w.b); },
                   [](World& w) { w.a.InjectManager(w.c); }, engine::LogLevel::Error,
                   "[_manager] already added to [TestManager]",
                   [](World& w) {
                     EXPECT_EQ(w.a.Manager(), &w.b);
                     // Both ends of the link are checked: the child keeps its old parent, and the
                     // refused parent has not gained a child that would hear its downward events.
                     EXPECT_THAT(w.c.Receivables(), IsEmpty());
                   }},
        MisuseCase{"ReceiverAddedTwice", [](World& w) { w.b.Add(w.a); }, [](World& w) { w.b.Add(w.a); },
                   engine::LogLevel::Error, "[receivables] already added to [TestManager]",
                   [](World& w) { EXPECT_EQ(w.b.Receivables(), Receivers({&w.a})); }},
        MisuseCase{"SidewaysWithoutMediator", kNothing, [](World& w) { w.a.Broadcast(&w.ping); },
                   engine::LogLevel::Warning, "No _mediator found for TestManager",
                   [](World& w) { EXPECT_THAT(w.journal, IsEmpty()); }},
        MisuseCase{"UpwardWithoutParent", kNothing, [](World& w) { w.a.BroadcastUpward(&w.ping); },
                   engine::LogLevel::Error, "No _manager found for TestManager",
                   [](World& w) { EXPECT_THAT(w.journal, IsEmpty()); }},
        MisuseCase{"PresenterSecondParent", [](World& w) { w.presenter->InjectManager(w.b); },
                   [](World& w) { w.presenter->InjectManager(w.c); }, engine::LogLevel::Error,
                   "[_manager] already added to [TestPresenter]",
                   [](World& w) {
                     EXPECT_EQ(w.presenter->Manager(), &w.b);
                     // A presenter follows the same rule as a manager: the refused parent must not
                     // list it.
                     EXPECT_THAT(w.c.Receivables(), IsEmpty());
                   }},
        MisuseCase{"PresenterUpwardWithoutManager", kNothing, [](World& w) { w.presenter->BroadcastUpward(&w.ping); },
                   engine::LogLevel::Error, "UIManager not initialized (UIManager.Awake) to [TestPresenter]",
                   [](World& w) { EXPECT_THAT(w.journal, IsEmpty()); }}),
    test_support::CaseName());

// ---- sideways through the mediator ----

TEST_F(ManagerTreeTest, MediatorListsManagersInTheOrderTheyWereGivenIt) {
  // Given in the order c, a, so neither creation order nor label order could produce the expected
  // list by chance.
  world.c.InjectMediator(world.m1);
  world.a.InjectMediator(world.m1);
  EXPECT_EQ(world.m1->Receivables(), Receivers({&world.c, &world.a}));
}

TEST_F(ManagerTreeTest, OnlyParticipantBroadcastingCallsNobody) {
  world.a.InjectMediator(world.m1);
  world.a.Broadcast(&world.ping);
  EXPECT_THAT(world.journal, IsEmpty());
}

TEST_F(ManagerTreeTest, SenderIsSkippedAndOthersHearInRegistrationOrder) {
  // The sender a is registered in the middle, so the result shows both the skip and the order: c,
  // a, b without a gives c, b.
  for (TestManager* m : {&world.c, &world.a, &world.b}) m->InjectMediator(world.m1);
  world.a.Broadcast(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("c", "b"));
}

TEST_F(ManagerTreeTest, UnregisteredSenderReachesEveryParticipant) {
  world.a.InjectMediator(world.m1);
  world.b.InjectMediator(world.m1);
  // The skip compares participants with the sender. As c was never added to m1, nothing matches
  // and both participants hear the event.
  world.m1->Broadcast(world.c, &world.ping);
  EXPECT_THAT(world.journal, ElementsAre("a", "b"));
}

// Adding directly to the mediator is tolerated, unlike InjectMediator, which logs an error when
// the manager already has one.
TEST_F(ManagerTreeTest, RepeatedMediatorAddIsSilentlyIgnored) {
  world.m1->Add(world.a);
  world.m1->Add(world.a);
  EXPECT_EQ(world.m1->Receivables(), Receivers({&world.a}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ManagerTreeTest, DestroyedParticipantIsSkipped) {
  world.a.InjectMediator(world.m1);
  world.b.InjectMediator(world.m1);
  DestroyNow(world.a);
  // The sender c is not registered, so a can be absent from the journal only because it was
  // destroyed.
  world.m1->Broadcast(world.c, &world.ping);
  EXPECT_THAT(world.journal, ElementsAre("b"));
}

TEST_F(ManagerTreeTest, FailingReceiverEndsTheBroadcastAndReachesTheCaller) {
  for (TestManager* m : {&world.a, &world.b, &world.c}) m->InjectMediator(world.m1);
  // The failing receiver writes to the journal before it throws, so "b" still appears. The
  // exception leaves the loop, and c, next in line, is never called.
  world.b.failOnReceive = true;
  EXPECT_THROW(world.a.Broadcast(&world.ping), std::runtime_error);
  EXPECT_THAT(world.journal, ElementsAre("b"));
}

// ---- down the tree ----

TEST_F(ManagerTreeTest, DownwardWithoutChildrenDoesNothing) {
  world.a.BroadcastDownward(&world.ping);
  EXPECT_THAT(world.journal, IsEmpty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ManagerTreeTest, DownwardReachesDirectChildrenInOrderButNotItself) {
  world.c.InjectManager(world.a);
  world.b.InjectManager(world.a);
  world.presenter->InjectManager(world.a);
  world.a.BroadcastDownward(&world.ping);
  // Children hear in the order they were injected, c before b, and a presenter takes its place in
  // the same list. The sender a is absent.
  EXPECT_THAT(world.journal, ElementsAre("c", "b", "p"));
}

TEST_F(ManagerTreeTest, DownwardGoesDeeperOnlyWhenAChildPassesItOn) {
  world.b.InjectManager(world.a);
  world.c.InjectManager(world.b);
  world.a.BroadcastDownward(&world.ping);
  // c is a grandchild of a. The broadcast stops at direct children, so c hears nothing until b
  // forwards the event itself.
  EXPECT_THAT(world.journal, ElementsAre("b"));
  // Cleared so that the second broadcast is judged on its own.
  world.journal.clear();
  world.b.passDown = true;
  world.a.BroadcastDownward(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("b", "c"));
}

TEST_F(ManagerTreeTest, AReceiverReachedByTwoPathsHearsTwice) {
  world.c.InjectManager(world.a);
  // Add is used because c already has a as its parent and a second InjectManager would be refused.
  // Now a lists c then b, and b lists c, so the walk is c, b, then c again through b. Receivers
  // are not deduplicated.
  world.b.Add(world.c);
  world.b.InjectManager(world.a);
  world.b.passDown = true;
  world.a.BroadcastDownward(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("c", "b", "c"));
}

TEST_F(ManagerTreeTest, DestroyedChildIsSkipped) {
  world.b.InjectManager(world.a);
  world.c.InjectManager(world.a);
  DestroyNow(world.b);
  // b stood first in the list, so its destruction must not keep the walk from reaching c.
  world.a.BroadcastDownward(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("c"));
}

TEST_F(ManagerTreeTest, FailingChildEndsTheDownwardBroadcast) {
  world.b.InjectManager(world.a);
  world.c.InjectManager(world.a);
  world.b.failOnReceive = true;
  // As with the mediator, an exception from one child ends the walk: b is recorded, c is not.
  EXPECT_THROW(world.a.BroadcastDownward(&world.ping), std::runtime_error);
  EXPECT_THAT(world.journal, ElementsAre("b"));
}

// ---- up to the parent ----

TEST_F(ManagerTreeTest, UpwardReachesTheParentOnly) {
  world.b.InjectManager(world.a);
  world.c.InjectManager(world.a);
  world.b.BroadcastUpward(&world.ping);
  // Neither the sender b nor its sibling c hears the event; going up does not fan out again on the
  // way down.
  EXPECT_THAT(world.journal, ElementsAre("a"));
}

TEST_F(ManagerTreeTest, ManagerWhoseParentWasDestroyedTakesANewOne) {
  world.a.InjectManager(world.b);
  DestroyNow(world.b);
  // A destroyed parent no longer counts as one, so this injection is accepted, whereas the same
  // call with b alive would log "already added".
  world.a.InjectManager(world.c);
  EXPECT_EQ(world.a.Manager(), &world.c);
  EXPECT_EQ(world.c.Receivables(), Receivers({&world.a}));
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(ManagerTreeTest, PresenterWithDestroyedManagerDropsUpwardEventsThenAcceptsANewManager) {
  world.presenter->InjectManager(world.b);
  world.presenter->BroadcastUpward(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("b"));
  DestroyNow(world.b);
  world.journal.clear();
  world.presenter->BroadcastUpward(&world.ping);
  EXPECT_THAT(world.journal, IsEmpty());
  // Exactly one line: the first upward event had a living manager and logged nothing, and the
  // second was dropped with this error.
  EXPECT_EQ(log.CountOf("UIManager not initialized (UIManager.Awake) to [TestPresenter]"), 1);
  world.presenter->InjectManager(world.c);
  world.presenter->BroadcastUpward(&world.ping);
  EXPECT_THAT(world.journal, ElementsAre("c"));
}

// ---- presenters and views ----

TEST_F(ManagerTreeTest, ViewStartsHiddenAndIsSetUpOnceByItsPresenter) {
  // The test injects nothing itself; this state comes from the creation hooks that ran while World
  // was built.
  EXPECT_FALSE(world.view->object().IsSwitchedOn());
  EXPECT_EQ(world.view->initializeCount, 1);
  EXPECT_EQ(world.view->Presenter(), world.presenter);
}

TEST_F(ManagerTreeTest, InjectingThePresenterAgainSetsTheViewUpAgain) {
  // Injection into a view has no once-only guard, unlike the manager and mediator links: the count
  // goes from 1, set during World's construction, to 2.
  world.view->InjectPresenter(*world.presenter);
  EXPECT_EQ(world.view->initializeCount, 2);
}

TEST_F(ManagerTreeTest, PresenterShowsAndHidesItsView) {
  world.presenter->ShowView();
  EXPECT_TRUE(world.view->object().IsSwitchedOn());
  world.presenter->HideView();
  EXPECT_FALSE(world.view->object().IsSwitchedOn());
}

}  // namespace
}  // namespace vesk::testing
