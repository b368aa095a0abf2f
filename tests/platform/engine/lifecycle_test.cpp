/*
 * Runs scenes frame by frame and checks which component hooks run, in what order, and when objects
 * disappear. Recorder components write their hooks into one journal, which the tests read between
 * calls of Frames and clear to look at the next step alone. Where the journal does not show
 * enough, tests look at refs, lookups, positions or the captured log. The engine, the scene and
 * the log come from the EngineTest fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {
 protected:
  // Recorders keep a reference to this one list, so it shows the order of hooks across objects as
  // well as within one.
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndEndWithDisableThenDestroy) {
  SceneObject& object = scene().CreateObject("a");
  object.Add<Recorder>(journal, "a");
  // Both creation hooks run inside Add, before any frame; the first-frame hook waits for the next
  // frame.
  EXPECT_THAT(journal, ElementsAre("a:OnCreated", "a:OnActivated"));
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("a:OnCreated", "a:OnActivated", "a:OnFirstFrame", "a:OnFrame", "a:OnLateFrame"));
  journal.clear();
  scene().DestroyAtFrameEnd(object);
  EXPECT_TRUE(journal.empty()) << "Destroy waits for the end of the frame";
  Frames(1);
  // The doomed object still takes part in the frame at whose end it goes, and it is deactivated
  // before it is destroyed.
  EXPECT_THAT(journal, ElementsAre("a:OnFrame", "a:OnLateFrame", "a:OnDeactivated", "a:OnDestroying"));
  journal.clear();
  Frames(1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, TemplateTreeGetsCreationHooksOnlyAfterItIsBuiltAndPlaced) {
  // Starts at a value that is neither the origin nor the wanted place, so a hook that did not run,
  // or ran before placement, fails the check below.
  glm::vec3 seenAtCreation{-1.0f};
  // Notes where its object stands at the moment OnCreated runs. It sits on the child, which has no
  // offset of its own, so it should see the root's place.
  struct Probe : Component {
    glm::vec3* seen;
    explicit Probe(glm::vec3* s) : seen(s) {}
    void OnCreated() override { *seen = transform().Position(); }
  };
  // The builder captures the test's locals by reference, so the template must not be used after
  // the test ends. Inside it Add holds the hooks back, unlike a plain Add on a scene object, which
  // runs them at once.
  ObjectTemplate tpl([&](Scene& s) -> SceneObject& {
    SceneObject& root = s.CreateObject("root");
    root.Add<Recorder>(journal, "root");
    SceneObject& child = s.CreateObject("child", &root.transform());
    child.Add<Recorder>(journal, "child");
    child.Add<Probe>(&seenAtCreation);
    EXPECT_TRUE(journal.empty()) << "no hook may run while the template is being built";
    return root;
  });
  scene().CreateFrom(tpl, {1, 2, 3});
  // One object gets both of its hooks before the next one starts, parent before child.
  EXPECT_THAT(journal, ElementsAre("root:OnCreated", "root:OnActivated", "child:OnCreated", "child:OnActivated"));
  EXPECT_EQ(seenAtCreation, glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, FirstFramesFollowHookOrderThenLoadOrder) {
  // Lower order numbers run first, whatever the order of creation: -5, then the two zeros, then
  // 10. The two zeros keep the order in which they were created.
  scene().CreateObject().Add<Recorder>(journal, "late", 10);
  scene().CreateObject().Add<Recorder>(journal, "first", 0);
  scene().CreateObject().Add<Recorder>(journal, "early", -5);
  scene().CreateObject().Add<Recorder>(journal, "second", 0);
  journal.clear();
  Frames(1);
  std::vector<std::string> starts;
  for (const auto& entry : journal)
    if (entry.ends_with(":OnFirstFrame")) starts.push_back(entry);
  EXPECT_THAT(starts, ElementsAre("early:OnFirstFrame", "first:OnFirstFrame", "second:OnFirstFrame", "late:OnFirstFrame"));
}

TEST_F(LifecycleTest, SwitchingOffSkipsFrameHooksAndSwitchingOnDoesNotRunTheFirstFrameAgain) {
  SceneObject& parent = scene().CreateObject("p");
  SceneObject& child = scene().CreateObject("c", &parent.transform());
  child.Add<Recorder>(journal, "c");
  Frames(1);
  journal.clear();
  // The switch is on the parent and the recorder on the child, so this checks that the state
  // reaches down the tree.
  parent.SetSwitchedOn(false);
  EXPECT_FALSE(child.IsOnInTree());
  Frames(2);
  parent.SetSwitchedOn(true);
  Frames(1);
  // The two frames spent switched off leave no entry, and the activation after them is not
  // followed by a second OnFirstFrame.
  EXPECT_THAT(journal, ElementsAre("c:OnDeactivated", "c:OnActivated", "c:OnFrame", "c:OnLateFrame"));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnlyWhenActivated) {
  SceneObject& object = scene().CreateObject();
  object.SetSwitchedOn(false);
  // On a switched-off object even OnCreated is held back; it runs later, inside SetSwitchedOn,
  // without waiting for a frame.
  object.Add<Recorder>(journal, "x");
  Frames(1);
  EXPECT_TRUE(journal.empty());
  object.SetSwitchedOn(true);
  EXPECT_THAT(journal, ElementsAre("x:OnCreated", "x:OnActivated"));
}

TEST_F(LifecycleTest, RefsReadAsMissingOnceDestroyed) {
  SceneObject& object = scene().CreateObject();
  Recorder& recorder = object.Add<Recorder>(journal, "r");
  Ref<SceneObject> objectRef(object);
  Ref<Recorder> recorderRef(recorder);
  // A ref to the base type made from another ref has to notice the destruction just as the
  // original does.
  Ref<Component> baseRef = recorderRef;
  Ref<Transform> transformRef(object.transform());
  // The refs read as missing straight after this call, before any frame has ended.
  scene().DestroyNow(object);
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_TRUE(recorderRef == nullptr);
  EXPECT_TRUE(baseRef == nullptr);
  EXPECT_TRUE(transformRef == nullptr);
  // Going through a dead ref throws instead of reaching into the destroyed component.
  EXPECT_THROW(recorderRef->Enabled(), DeadRefError);
  Frames(1);  // memory goes at the end of the frame; the refs stay safe
  EXPECT_FALSE(objectRef);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsScaledTimeAndTakesChildren) {
  SceneObject& object = scene().CreateObject();
  SceneObject& child = scene().CreateObject("child", &object.transform());
  Ref<SceneObject> ref(object), childRef(child);
  // At 60 frames a second 0.5 s is 30 frames, so after 29 of them the object is still there. The
  // 60 frames at time scale 0 would be more than enough if real time counted, and the one frame
  // after them completes the 30.
  scene().DestroyAfter(object, 0.5f);
  Frames(29);
  EXPECT_TRUE(ref);
  engine.GetTime().SetTimeScale(0.0f);
  Frames(60);
  EXPECT_TRUE(ref) << "time scale 0 holds delayed destruction";
  engine.GetTime().SetTimeScale(1.0f);
  Frames(1);  // 0.5 s of scaled time have passed
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, FailingHookIsLoggedAndTheFrameGoesOn) {
  // One hook throws a standard exception and the other a plain int. The log can quote the text of
  // the first, "boom", while the second has none to give.
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
    void OnLateFrame() override { throw 7; }
  };
  // The failing object is created first, so an exception that broke off the round would show as
  // missing hooks of the good one.
  scene().CreateObject("bad").Add<Thrower>();
  scene().CreateObject("good").Add<Recorder>(journal, "good");
  Frames(2);
  // Every frame: both hooks of the failing component are tried again, the others still run.
  EXPECT_THAT(log.Texts(LogLevel::Error),
              ElementsAre("OnFrame of a component on 'bad' failed: boom", "OnLateFrame of a component on 'bad' failed",
                          "OnFrame of a component on 'bad' failed: boom", "OnLateFrame of a component on 'bad' failed"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:OnFrame"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:OnLateFrame"), 2);
}

TEST_F(LifecycleTest, FindAllListsSwitchedOnComponentsInLoadOrder) {
  Recorder& a = scene().CreateObject("a").Add<Recorder>(journal, "a");
  SceneObject& hidden = scene().CreateObject("b");
  hidden.Add<Recorder>(journal, "b");
  // Switched off after its component was added, so the component exists and has been created but
  // must not be listed.
  hidden.SetSwitchedOn(false);
  Recorder& c = scene().CreateObject("c").Add<Recorder>(journal, "c");
  EXPECT_THAT(scene().FindAll<Recorder>(), ElementsAre(&a, &c));
  EXPECT_EQ(scene().FindFirst<Recorder>(), &a);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneNextFrameAndKeepsSurvivors) {
  engine.RegisterScene(0, [&](Scene& s) { s.CreateObject("zero").Add<Recorder>(journal, "zero"); });
  engine.RegisterScene(1, [&](Scene& s) { s.CreateObject("one").Add<Recorder>(journal, "one"); });
  // Takes effect at once, so the keeper is created beside the objects of scene 0 and has to
  // outlive them.
  engine.LoadSceneNow(0);
  SceneObject& keeper = scene().CreateObject("keeper");
  scene().MarkSurvivesSceneChange(keeper);
  Frames(1);
  engine.LoadScene(1);
  EXPECT_NE(scene().FindByName("zero"), nullptr) << "the load happens in the next frame";
  journal.clear();
  Frames(1);
  EXPECT_EQ(scene().FindByName("zero"), nullptr);
  EXPECT_NE(scene().FindByName("one"), nullptr);
  EXPECT_NE(scene().FindByName("keeper"), nullptr);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  // The old scene is taken down before the new one's creation hooks run.
  EXPECT_EQ(journal.front(), "zero:OnDeactivated");
}

TEST_F(LifecycleTest, ComponentWithoutOnFrameLeavesTheFrameList) {
  // Overrides no hook at all. Its presence must not disturb the counter created after it, which
  // still gets one OnFrame per frame: 3 frames, 3 updates.
  struct Quiet : Component {};
  struct Counter : Component {
    int updates = 0;
    void OnFrame() override { ++updates; }
  };
  scene().CreateObject().Add<Quiet>();
  Counter& counter = scene().CreateObject().Add<Counter>();
  Frames(3);
  EXPECT_EQ(counter.updates, 3);
}

TEST_F(LifecycleTest, WorldPlacementSurvivesReparenting) {
  SceneObject& parent = scene().CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(EulerDegrees({0, 0, 90}));
  SceneObject& child = scene().CreateObject("c");
  child.transform().SetPosition({10, 1, 0});
  // SetParent keeps the world position and works out a new local one: the offset from the parent
  // is (0, 1, 0), and undoing the parent's 90 degree turn about z makes it (1, 0, 0).
  child.transform().SetParent(&parent.transform());
  EXPECT_NEAR(child.transform().LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.transform().LocalPosition().y, 0.0f, 1e-5f);
  parent.transform().SetPosition({0, 0, 0});
  // With the parent at the origin the local (1, 0, 0) is turned by 90 degrees to (0, 1, 0).
  EXPECT_NEAR(child.transform().Position().y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
