/*
 * Checks the scene's lookups by type against a plain scan that casts the components one by one.
 * The tests change the scene step by step, by adding, switching off, destroying or loading, and
 * call ExpectLookupsAgree after a change, so a lookup that kept stale results differs from the
 * scan. Explicit pointer checks beside it pin down which component is expected, since agreement
 * alone would not show that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine/scene.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// A second base ahead of Component, so a cast to Marked moves the pointer.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
struct Marked : Component {};
struct Plain : Component {};
struct MarkedTwice : Tagged, Marked {};

// What FindAll gives, worked out by casting every component of the scene.
template <class T>
std::vector<T*> CastEveryComponent(const Scene& scene) {
  // Results keep the order of Components(), and the comparisons are of whole vectors, so a lookup
  // must match in order too.
  std::vector<T*> found;
  for (Component* c : scene.Components())
    if (c->Alive() && c->object().IsOnInTree())
      if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
  return found;
}

class SceneLookupTest : public EngineTest {
 protected:
  // Both lookups of every type agree with a cast of every component.
  void ExpectLookupsAgree(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(scene().FindAll<Marked>(), CastEveryComponent<Marked>(scene()));
    EXPECT_EQ(scene().FindAll<MarkedTwice>(), CastEveryComponent<MarkedTwice>(scene()));
    EXPECT_EQ(scene().FindAll<Plain>(), CastEveryComponent<Plain>(scene()));
    const std::vector<Marked*> marked = CastEveryComponent<Marked>(scene());
    // With no match FindFirst must give null rather than fail.
    EXPECT_EQ(scene().FindFirst<Marked>(), marked.empty() ? nullptr : marked.front());
  }
};

TEST_F(SceneLookupTest, FollowsAdditionsSwitchingAndDestructionAsAFullScanDoes) {
  SceneObject& first = scene().CreateObject("first");
  Marked& a = first.Add<Marked>();
  first.Add<Plain>();
  ExpectLookupsAgree("the index made");
  SceneObject& second = scene().CreateObject("second");
  MarkedTwice& b = second.Add<MarkedTwice>();
  ExpectLookupsAgree("a component added after the index was made");
  EXPECT_THAT(scene().FindAll<Marked>(), ElementsAre(&a, static_cast<Marked*>(&b)));
  // `tag` sits in the Tagged part, ahead of the Marked part, so a pointer that was not adjusted
  // would read other memory.
  EXPECT_EQ(scene().FindFirst<MarkedTwice>()->tag, 7) << "the pointer the cast gave, not the component's";

  first.SetSwitchedOn(false);
  ExpectLookupsAgree("the first object switched off");
  EXPECT_EQ(scene().FindFirst<Marked>(), static_cast<Marked*>(&b));
  first.SetSwitchedOn(true);
  ExpectLookupsAgree("switched on again");
  EXPECT_EQ(scene().FindFirst<Marked>(), &a);

  scene().DestroyAtFrameEnd(first);
  ExpectLookupsAgree("destroyed at the frame's end, not yet");
  // Running the frame to its end carries out the destruction; `first` and `a` must not be used
  // from here on.
  Frames(1);
  ExpectLookupsAgree("destroyed and compacted");
  EXPECT_EQ(scene().FindFirst<Marked>(), static_cast<Marked*>(&b));

  SceneObject& parent = scene().CreateObject("parent");
  SceneObject& child = scene().CreateObject("child", &parent.transform());
  child.Add<Marked>();
  // The child's own switch stays on; it drops out because its parent is off, which leaves `b` as
  // the one Marked to find until it is destroyed below.
  parent.SetSwitchedOn(false);
  ExpectLookupsAgree("a child of a switched-off parent");
  scene().DestroyNow(b);
  ExpectLookupsAgree("a component destroyed at once");
  EXPECT_EQ(scene().FindFirst<Marked>(), nullptr);
  parent.SetSwitchedOn(true);
  ExpectLookupsAgree("the parent on again");
  Frames(1);
  ExpectLookupsAgree("a frame later");
}

TEST_F(SceneLookupTest, ASceneLoadLeavesOnlyTheSurvivorsAndTheNewScene) {
  // Both scenes hold something that counts as a Marked, so after the change a leftover from scene
  // 0 would make three instead of two.
  engine.RegisterScene(0, [](Scene& s) { s.CreateObject("zero").Add<Marked>(); });
  engine.RegisterScene(1, [](Scene& s) { s.CreateObject("one").Add<MarkedTwice>(); });
  engine.LoadSceneNow(0);
  SceneObject& keeper = scene().CreateObject("keeper");
  Marked& kept = keeper.Add<Marked>();
  scene().MarkSurvivesSceneChange(keeper);
  ExpectLookupsAgree("scene 0");
  engine.LoadScene(1);
  // LoadScene, unlike LoadSceneNow, is given frames to take effect before the result is checked.
  Frames(2);
  ExpectLookupsAgree("scene 1");
  ASSERT_EQ(scene().FindAll<Marked>().size(), 2u);
  // The survivor comes ahead of what the new scene created.
  EXPECT_EQ(scene().FindAll<Marked>().front(), &kept);
}

}  // namespace
}  // namespace engine::testing
