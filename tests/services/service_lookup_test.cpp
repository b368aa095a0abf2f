// Finding the advertising service: the one in the scene, one made when there is none, the first
// of two, and nothing for good once a service has been destroyed. The destroyed cases change the
// process for good, so each runs in a process of its own.
#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/core/singleton_scene.h"
#include "services/service_advertisement.h"
#include "support/engine_test.h"

namespace {

using vesk::framework::core::ServiceAdvertisement;
using vesk::framework::core::SingletonScene;

class ServiceLookupTest : public test_support::EngineTest {
 protected:
  ServiceLookupTest() : singletonScene(scene()) {}

  ServiceAdvertisement& Place(const char* name) {
    return scene().CreateObject(name).Add<ServiceAdvertisement>();
  }

  SingletonScene::Scope singletonScene;
};

TEST_F(ServiceLookupTest, TheOneInTheSceneFindsItselfAtCreationAndSurvivesSceneChanges) {
  ServiceAdvertisement& placed = Place("Advertising");
  EXPECT_TRUE(placed.object().SurvivesSceneChange());
  EXPECT_EQ(ServiceAdvertisement::Instance(), &placed);
  EXPECT_EQ(placed.object().Name(), "Advertising");
}

TEST_F(ServiceLookupTest, WithNoneInTheSceneOneIsMadeOnANamedSurvivingObject) {
  const std::size_t before = scene().ObjectCount();
  ServiceAdvertisement* made = ServiceAdvertisement::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(scene().ObjectCount(), before + 1);
  EXPECT_EQ(made->object().Name(), "Singleton vesk.framework.core.ServiceAdvertisement");
  EXPECT_TRUE(made->object().SurvivesSceneChange());
  EXPECT_EQ(ServiceAdvertisement::Instance(), made);
  made->ShowInter();  // no ad components: nothing to show
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

TEST_F(ServiceLookupTest, WithTwoInTheSceneTheFirstIsAnsweredAndNeitherSurvives) {
  scene().BeginBuild();
  ServiceAdvertisement& first = Place("First");
  ServiceAdvertisement& second = Place("Second");
  scene().EndBuild();
  EXPECT_EQ(ServiceAdvertisement::Instance(), &first);
  EXPECT_FALSE(first.object().SurvivesSceneChange());
  EXPECT_FALSE(second.object().SurvivesSceneChange());
}

TEST_F(ServiceLookupTest, WithoutANamedSceneTheServiceLooksInItsOwnUntilItGoesAway) {
  SingletonScene::Scope none(scene());
  SingletonScene::Set(nullptr);
  {
    engine::Engine other;
    ServiceAdvertisement& placed = other.GetScene().CreateObject("Advertising").Add<ServiceAdvertisement>();
    EXPECT_EQ(SingletonScene::Get(), &other.GetScene());
    EXPECT_EQ(ServiceAdvertisement::Instance(), &placed);
  }
  EXPECT_EQ(SingletonScene::Get(), nullptr);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// Death tests need a process of their own (none in the browser build).
#if GTEST_HAS_DEATH_TEST
// Runs body in a fresh process of this binary; the test passes when body answers true.
template <class Body>
void InOwnProcess(Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

bool Check(bool condition, const char* what) {
  if (!condition) std::cerr << "failed: " << what << '\n';
  return condition;
}

TEST(ServiceLookupDeathTest, AfterTheServiceIsDestroyedInstanceAnswersNothingForGood) {
  InOwnProcess([] {
    engine::Engine engine;
    SingletonScene::Scope scope(engine.GetScene());
    ServiceAdvertisement* service = ServiceAdvertisement::Instance();
    engine.GetScene().DestroyNow(service->object());
    const bool gone = Check(ServiceAdvertisement::Instance() == nullptr, "nothing after the destruction");
    engine.GetScene().CreateObject("Replacement").Add<ServiceAdvertisement>();
    return gone && Check(ServiceAdvertisement::Instance() == nullptr, "a new one is not answered either");
  });
}

TEST(ServiceLookupDeathTest, ALaterSecondServiceIsIgnoredUntilItIsDestroyedThenNothingIsAnswered) {
  InOwnProcess([] {
    engine::Engine engine;
    SingletonScene::Scope scope(engine.GetScene());
    auto& first = engine.GetScene().CreateObject("First").Add<ServiceAdvertisement>();
    auto& second = engine.GetScene().CreateObject("Second").Add<ServiceAdvertisement>();
    const bool ignored = Check(ServiceAdvertisement::Instance() == &first, "the first is kept") &&
                         Check(second.Alive(), "the second is not destroyed");
    engine.GetScene().DestroyNow(second.object());
    return ignored && Check(ServiceAdvertisement::Instance() == nullptr, "nothing once the second is destroyed") &&
           Check(first.Alive(), "the first lives on");
  });
}

#endif  // GTEST_HAS_DEATH_TEST

}  // namespace
