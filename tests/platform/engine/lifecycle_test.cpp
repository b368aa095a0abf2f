#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {
 protected:
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndEndWithDisableThenDestroy) {
  GameObject& object = scene().CreateObject("a");
  object.AddComponent<Recorder>(journal, "a");
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"));
  journal.clear();
  scene().Destroy(object);
  EXPECT_TRUE(journal.empty()) << "Destroy waits for the end of the frame";
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
  journal.clear();
  Frames(1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, TemplateTreeGetsCreationHooksOnlyAfterItIsBuiltAndPlaced) {
  glm::vec3 seenAtAwake{-1.0f};
  struct Probe : Component {
    glm::vec3* seen;
    explicit Probe(glm::vec3* s) : seen(s) {}
    void Awake() override { *seen = transform().Position(); }
  };
  ObjectTemplate tpl([&](Scene& s) -> GameObject& {
    GameObject& root = s.CreateObject("root");
    root.AddComponent<Recorder>(journal, "root");
    GameObject& child = s.CreateObject("child", &root.transform());
    child.AddComponent<Recorder>(journal, "child");
    child.AddComponent<Probe>(&seenAtAwake);
    EXPECT_TRUE(journal.empty()) << "no hook may run while the template is being built";
    return root;
  });
  scene().Instantiate(tpl, {1, 2, 3});
  EXPECT_THAT(journal, ElementsAre("root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"));
  EXPECT_EQ(seenAtAwake, glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, StartOrderFollowsExecutionOrderThenLoadOrder) {
  scene().CreateObject().AddComponent<Recorder>(journal, "late", 10);
  scene().CreateObject().AddComponent<Recorder>(journal, "first", 0);
  scene().CreateObject().AddComponent<Recorder>(journal, "early", -5);
  scene().CreateObject().AddComponent<Recorder>(journal, "second", 0);
  journal.clear();
  Frames(1);
  std::vector<std::string> starts;
  for (const auto& entry : journal)
    if (entry.ends_with(":Start")) starts.push_back(entry);
  EXPECT_THAT(starts, ElementsAre("early:Start", "first:Start", "second:Start", "late:Start"));
}

TEST_F(LifecycleTest, DeactivationSkipsUpdatesAndReactivationDoesNotStartAgain) {
  GameObject& parent = scene().CreateObject("p");
  GameObject& child = scene().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>(journal, "c");
  Frames(1);
  journal.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  Frames(2);
  parent.SetActive(true);
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnlyWhenActivated) {
  GameObject& object = scene().CreateObject();
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "x");
  Frames(1);
  EXPECT_TRUE(journal.empty());
  object.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("x:Awake", "x:OnEnable"));
}

TEST_F(LifecycleTest, RefsReadAsMissingOnceDestroyed) {
  GameObject& object = scene().CreateObject();
  Recorder& recorder = object.AddComponent<Recorder>(journal, "r");
  Ref<GameObject> objectRef(object);
  Ref<Recorder> recorderRef(recorder);
  Ref<Component> baseRef = recorderRef;
  Ref<Transform> transformRef(object.transform());
  scene().DestroyImmediate(object);
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_TRUE(recorderRef == nullptr);
  EXPECT_TRUE(baseRef == nullptr);
  EXPECT_TRUE(transformRef == nullptr);
  EXPECT_THROW(recorderRef->Enabled(), MissingReferenceError);
  Frames(1);  // memory goes at the end of the frame; the refs stay safe
  EXPECT_FALSE(objectRef);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsScaledTimeAndTakesChildren) {
  GameObject& object = scene().CreateObject();
  GameObject& child = scene().CreateObject("child", &object.transform());
  Ref<GameObject> ref(object), childRef(child);
  scene().Destroy(object, 0.5f);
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
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
    void LateUpdate() override { throw 7; }
  };
  scene().CreateObject("bad").AddComponent<Thrower>();
  scene().CreateObject("good").AddComponent<Recorder>(journal, "good");
  Frames(2);
  // Every frame: both hooks of the failing component are tried again, the others still run.
  EXPECT_THAT(log.Texts(LogLevel::Error),
              ElementsAre("Update of a component on 'bad' failed: boom", "LateUpdate of a component on 'bad' failed",
                          "Update of a component on 'bad' failed: boom", "LateUpdate of a component on 'bad' failed"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:Update"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:LateUpdate"), 2);
}

TEST_F(LifecycleTest, FindObjectsOfTypeListsActiveComponentsInLoadOrder) {
  Recorder& a = scene().CreateObject("a").AddComponent<Recorder>(journal, "a");
  GameObject& hidden = scene().CreateObject("b");
  hidden.AddComponent<Recorder>(journal, "b");
  hidden.SetActive(false);
  Recorder& c = scene().CreateObject("c").AddComponent<Recorder>(journal, "c");
  EXPECT_THAT(scene().FindObjectsOfType<Recorder>(), ElementsAre(&a, &c));
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), &a);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneNextFrameAndKeepsSurvivors) {
  engine.RegisterScene(0, [&](Scene& s) { s.CreateObject("zero").AddComponent<Recorder>(journal, "zero"); });
  engine.RegisterScene(1, [&](Scene& s) { s.CreateObject("one").AddComponent<Recorder>(journal, "one"); });
  engine.LoadSceneNow(0);
  GameObject& keeper = scene().CreateObject("keeper");
  scene().MarkSurvivesSceneChange(keeper);
  Frames(1);
  engine.LoadScene(1);
  EXPECT_NE(scene().Find("zero"), nullptr) << "the load happens in the next frame";
  journal.clear();
  Frames(1);
  EXPECT_EQ(scene().Find("zero"), nullptr);
  EXPECT_NE(scene().Find("one"), nullptr);
  EXPECT_NE(scene().Find("keeper"), nullptr);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_EQ(journal.front(), "zero:OnDisable");
}

TEST_F(LifecycleTest, ComponentWithoutUpdateLeavesTheUpdateList) {
  struct Quiet : Component {};
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  scene().CreateObject().AddComponent<Quiet>();
  Counter& counter = scene().CreateObject().AddComponent<Counter>();
  Frames(3);
  EXPECT_EQ(counter.updates, 3);
}

TEST_F(LifecycleTest, WorldPlacementSurvivesReparenting) {
  GameObject& parent = scene().CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(EulerDegrees({0, 0, 90}));
  GameObject& child = scene().CreateObject("c");
  child.transform().SetPosition({10, 1, 0});
  child.transform().SetParent(&parent.transform());
  EXPECT_NEAR(child.transform().LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.transform().LocalPosition().y, 0.0f, 1e-5f);
  parent.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().Position().y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
