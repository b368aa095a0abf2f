// Singleton<T>: lookup, making on demand, survival across scene changes, the quitting flag and
// the lock. The quitting flag lasts for the process, so every test uses its own service type.
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/core/singleton.h"
#include "support/build_limits.h"
#include "support/engine_test.h"

namespace vesk::testing {
namespace {

using framework::core::Singleton;
using framework::core::SingletonScene;

// Each N is a distinct type with its own singleton state, so one test's destruction can't make
// Instance answer nothing in another. The type name is shared, so objects made on demand carry the
// same name for every N.
template <int N>
class Service : public Singleton<Service<N>> {
 public:
  static constexpr std::string_view kFullTypeName = "vesk.testing.Service";
  // Like the advertising service: its creation hook reads Instance and initialises it.
  bool readsInstanceWhenMade = false;
  Service<N>* seenByCreationHook = nullptr;

 protected:
  // Does nothing unless the flag was set first. The flag can be set in time only between
  // BeginBuild and EndBuild, when the component exists but its hook has not run yet.
  void OnCreated() override {
    if (!readsInstanceWhenMade) return;
    seenByCreationHook = Service<N>::Instance();
    if (seenByCreationHook) seenByCreationHook->Initialize();
  }
};

// Made on demand: its creation hook always reads Instance.
template <int N>
class SelfReadingService : public Singleton<SelfReadingService<N>> {
 public:
  static constexpr std::string_view kFullTypeName = "vesk.testing.SelfReadingService";
  SelfReadingService<N>* seenByCreationHook = nullptr;

 protected:
  // Unconditional, because a component made by Instance runs its hook before a test gets hold of
  // it to set a flag.
  void OnCreated() override { seenByCreationHook = SelfReadingService<N>::Instance(); }
};

class SingletonTest : public test_support::EngineTest {
 protected:
  SingletonTest() : scope(scene()) {}

  // Puts a component into the scene directly, without going through Instance, as if the scene
  // already contained it.
  template <class T>
  T& Place(const char* name) {
    return scene().CreateObject(name).Add<T>();
  }

  // Makes the test's scene the one singletons are looked up in. As a member of the derived fixture
  // it is destroyed before the engine and scene in the base.
  SingletonScene::Scope scope;
};

TEST_F(SingletonTest, WithoutOneInTheSceneInstanceMakesOneOnANamedSurvivingObject) {
  using S = Service<1>;
  // Counts are compared with this starting value, so the tests don't depend on how many objects a
  // scene begins with.
  const std::size_t before = scene().ObjectCount();
  S* made = S::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(scene().ObjectCount(), before + 1);
  EXPECT_EQ(made->object().Name(), "Singleton vesk.testing.Service");
  EXPECT_TRUE(made->object().SurvivesSceneChange());
  // The second read must return the stored component and leave the object count alone.
  EXPECT_EQ(S::Instance(), made);
  EXPECT_EQ(scene().ObjectCount(), before + 1);
}

TEST_F(SingletonTest, TheOneInTheSceneIsAnsweredAndMarkedToSurvive) {
  using S = Service<2>;
  S& placed = Place<S>("service");
  EXPECT_EQ(S::Instance(), &placed);
  EXPECT_TRUE(placed.object().SurvivesSceneChange());
  // Being found marks the object as surviving but doesn't rename it; the "Singleton" name is given
  // only to objects made on demand.
  EXPECT_EQ(placed.object().Name(), "service");
}

TEST_F(SingletonTest, WithTwoInTheSceneTheFirstIsAnsweredAndNeitherIsMarked) {
  using S = Service<3>;
  S& first = Place<S>("first");
  S& second = Place<S>("second");
  // With several candidates the one created first is answered. Neither gets marked, so both remain
  // ordinary scene objects.
  EXPECT_EQ(S::Instance(), &first);
  EXPECT_FALSE(first.object().SurvivesSceneChange());
  EXPECT_FALSE(second.object().SurvivesSceneChange());
}

TEST_F(SingletonTest, InactiveOnesAreNotFound) {
  using S = Service<4>;
  S& hidden = Place<S>("hidden");
  hidden.object().SetSwitchedOn(false);
  S* answered = S::Instance();
  ASSERT_NE(answered, nullptr);
  // A switched-off object is passed over, so Instance makes a second component even though one of
  // the same type exists.
  EXPECT_NE(answered, &hidden);
  EXPECT_EQ(answered->object().Name(), "Singleton vesk.testing.Service");
}

TEST_F(SingletonTest, ALaterSecondOneIsIgnoredUntilItIsDestroyedThenInstanceAnswersNothing) {
  using S = Service<5>;
  S& first = Place<S>("first");
  ASSERT_EQ(S::Instance(), &first);
  S& second = Place<S>("second");
  EXPECT_EQ(S::Instance(), &first);
  EXPECT_TRUE(second.Alive());
  // second was never the answer, yet its destruction still ends the lookup: Instance answers
  // nothing although first is alive.
  scene().DestroyNow(second.object());
  EXPECT_EQ(S::Instance(), nullptr);
  EXPECT_TRUE(first.Alive());
}

TEST_F(SingletonTest, AfterItsDestructionInstanceAnswersNothingForGood) {
  using S = Service<6>;
  S* made = S::Instance();
  ASSERT_NE(made, nullptr);
  scene().DestroyNow(made->object());
  EXPECT_EQ(S::Instance(), nullptr);
  // The state belongs to the type, not to the scene, so even a fresh component placed later is not
  // picked up. Callers must expect null after destruction.
  Place<S>("replacement");
  EXPECT_EQ(S::Instance(), nullptr);
}

TEST_F(SingletonTest, ItSurvivesASceneChange) {
  using S = Service<7>;
  engine.RegisterScene(0, [](engine::Scene& s) { s.CreateObject("level"); });
  // The scene is loaded once before the service is made and once after, so the second load is a
  // real scene change for it.
  engine.LoadSceneNow(0);
  S* made = S::Instance();
  engine.LoadSceneNow(0);
  Frames(2);
  EXPECT_TRUE(made->Alive());
  EXPECT_EQ(S::Instance(), made);
}

TEST_F(SingletonTest, CreationHookReadingInstanceFindsTheNewComponentWithoutASecondOne) {
  using S = SelfReadingService<1>;
  const std::size_t before = scene().ObjectCount();
  S* made = S::Instance();
  ASSERT_NE(made, nullptr);
  // The hook calls Instance while the outer call is still creating the object. The nested call
  // must return that same component, neither waiting for the outer one nor making another.
  EXPECT_EQ(made->seenByCreationHook, made);
  EXPECT_EQ(scene().ObjectCount(), before + 1);
  EXPECT_EQ(made->object().Name(), "Singleton vesk.testing.SelfReadingService");
  EXPECT_TRUE(made->object().SurvivesSceneChange());
}

TEST_F(SingletonTest, ServicePlacedInASceneInitialisesItselfAtCreation) {
  using S = Service<8>;
  scene().BeginBuild();
  S& placed = Place<S>("service");
  placed.readsInstanceWhenMade = true;
  // The hook runs here, after the flag was set. It finds the placed component through Instance,
  // and that lookup also marks the object as surviving.
  scene().EndBuild();
  EXPECT_EQ(placed.seenByCreationHook, &placed);
  EXPECT_TRUE(placed.object().SurvivesSceneChange());
}

TEST_F(SingletonTest, ReadersOnSeveralThreadsMakeOnlyOne) {
  ROPEFALL_NEEDS_THREADS();
  using S = Service<9>;
  const std::size_t before = scene().ObjectCount();
  constexpr int kReaders = 4;
  // Sized in advance so that each thread writes only its own element and the vector never grows
  // while shared.
  std::vector<S*> answers(kReaders, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < kReaders; ++i)
    readers.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      answers[static_cast<std::size_t>(i)] = S::Instance();
    });
  // The readers spin until this is set, so that their first calls to Instance overlap as much as
  // possible.
  go.store(true);
  for (std::thread& reader : readers) reader.join();
  // One extra object shows that only one reader made the service; the loop below shows that the
  // others were given the same one.
  EXPECT_EQ(scene().ObjectCount(), before + 1);
  for (S* answer : answers) EXPECT_EQ(answer, answers.front());
}

// A plain test without the fixture, so no scope provides a scene. This type is used nowhere else,
// so the null comes from the missing scene and not from an earlier destruction.
TEST(SingletonWithoutSceneTest, InstanceAnswersNothingAndSaysWhy) {
  engine::LogCapture log;
  EXPECT_EQ(SingletonScene::Get(), nullptr);
  EXPECT_EQ(Service<10>::Instance(), nullptr);
  EXPECT_EQ(log.CountOf("Singleton vesk.testing.Service: no scene to look in"), 1);
}

}  // namespace
}  // namespace vesk::testing
