// The start-up scene: analytics and the social network started, the game scene asked for in
// the first frame, the activation sent once the social network is ready, and the social
// network's own screen pausing and resuming the game, also after the start-up scene is gone.
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/game_engine_settings.h"
#include "scenes/scene_index.h"
#include "scenes/startup_scene.h"
#include "sdk/analytics/analytics_log.h"
#include "sdk/social/social_sdk.h"
#include "sdk/task_queue.h"
#include "services/vesk_att_auth_manager.h"
#include "support/sdk_support.h"
#include "support/temp_folder.h"

namespace {

using services_testing::AnalyticsCapture;
using services_testing::TickUntil;

constexpr const char* kSeparator = "- - - - - - - - - - - - - - -\n";

std::string Line(const std::string& method, const std::string& text) {
  return std::string(kSeparator) + "[Class: VESK_ATTAuth_Manager] [Method: " + method + "] | " + text;
}

const std::string kStart = Line("Start", "MESSAGE : The platform is not iOS. | InitializeFB called...");
const std::string kActivate = Line("ActivateFB", "FB.ActivateApp called...");

class StartupSceneTest : public ::testing::Test {
 protected:
  StartupSceneTest() { ConfigureSocial(false); }
  ~StartupSceneTest() override { sdk::social::Configure({}); }

  void ConfigureSocial(bool fails) {
    sdk::social::SocialOptions options;
    options.dataDir = social.Path();
    options.initDelay = std::chrono::milliseconds{30};
    options.initFails = fails;
    sdk::social::Configure(options);
  }

  // Loads the start-up scene the way the program does; the game scene is a stand-in.
  void Launch() {
    engine.RegisterScene(scenes::kStartupSceneIndex, scenes::BuildStartupScene);
    engine.RegisterScene(scenes::kGameSceneIndex, [](engine::Scene& scene) { scene.CreateObject("Game"); });
    engine.LoadSceneNow(scenes::kStartupSceneIndex);
  }

  std::vector<std::string> ManagerLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(engine::LogLevel::Info))
      if (text.starts_with(kSeparator)) lines.push_back(text);
    return lines;
  }
  int Activations() const {
    std::ifstream in(social.Path() / "social.jsonl");
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find("activate_app") != std::string::npos;
    return count;
  }
  bool WaitForLines(std::size_t count) {
    return TickUntil(engine, [&] { return ManagerLines().size() >= count; });
  }
  // The game's own engine settings, on the folder the analytics SDK writes to in every test.
  static engine::EngineSettings Settings() { return scenes::GameEngineSettings(AnalyticsCapture::Folder(), true); }

  test_support::TempFolder social;
  engine::LogCapture log;
  engine::Engine engine{Settings()};
};

TEST_F(StartupSceneTest, AsksForTheGameSceneInItsFirstFrameBeforeAnySdkCallback) {
  Launch();
  engine.Tick(1.0 / 60.0);
  EXPECT_EQ(engine.ActiveSceneIndex(), scenes::kStartupSceneIndex);
  EXPECT_EQ(ManagerLines(), (std::vector<std::string>{kStart, Line("InitializeFB", "FB.IsInitialized : False"),
                                                      Line("InitializeFB", "FB.Init called...")}));
  engine.Tick(1.0 / 60.0);
  EXPECT_EQ(engine.ActiveSceneIndex(), scenes::kGameSceneIndex);
  EXPECT_NE(engine.GetScene().FindByName("Game"), nullptr);
  EXPECT_TRUE(sdk::analytics::IsInitialized());
}

// GA_Init starts analytics too, so the whole scene cannot tell whether the manager itself does.
// The SDK already writes to the tests' shared folder, and a start on another folder is named in
// the log: the manager alone, on an engine with a folder of its own, must ask for that start.
TEST_F(StartupSceneTest, TheManagerItselfStartsTheAnalyticsSdkOnTheGamesFolder) {
  const std::filesystem::path shared = AnalyticsCapture::Folder() / sdk::analytics::AnalyticsLog::kFileName;
  const test_support::TempFolder own;
  engine::Engine alone(scenes::GameEngineSettings(own.Path(), true));
  alone.RegisterScene(scenes::kGameSceneIndex, [](engine::Scene& scene) { scene.CreateObject("Game"); });
  alone.GetScene().CreateObject("Start-up").Add<VESK_ATTAuth_Manager>();
  alone.Tick(1.0 / 60.0);
  sdk::Tasks().Clear();  // its social start is of no use to the tests that follow
  EXPECT_EQ(log.CountOf("Analytics: already writing to " + shared.string() + "; initialise with " + own.Path().string() +
                        " ignored"),
            1);
}

TEST_F(StartupSceneTest, TheActivationFollowsTheSocialNetworksInitialisationOnce) {
  Launch();
  ASSERT_TRUE(WaitForLines(6));
  EXPECT_EQ(ManagerLines(),
            (std::vector<std::string>{kStart, Line("InitializeFB", "FB.IsInitialized : False"),
                                      Line("InitializeFB", "FB.Init called..."),
                                      Line("InitCallback", "FB.IsInitialized : True"),
                                      Line("InitCallback", "ActivateFB called..."), kActivate}));
  EXPECT_EQ(engine.ActiveSceneIndex(), scenes::kGameSceneIndex);  // the callback came after the hand-over
  EXPECT_EQ(Activations(), 1);
}

TEST_F(StartupSceneTest, WithTheSocialNetworkReadyItActivatesAtOnceWithoutASecondInitialisation) {
  sdk::social::Initialize(nullptr, nullptr);
  sdk::Tasks().Advance(1.0);
  ASSERT_TRUE(sdk::social::IsInitialized());
  Launch();
  // Well past the initialisation delay: a second initialisation would have called back by now.
  for (int frame = 0; frame < 30; ++frame) engine.Tick(1.0 / 60.0);
  EXPECT_EQ(ManagerLines(), (std::vector<std::string>{kStart, Line("InitializeFB", "FB.IsInitialized : True"),
                                                      Line("InitializeFB", "ActivateFB called..."), kActivate}));
  EXPECT_EQ(Activations(), 1);
}

TEST_F(StartupSceneTest, AFailedInitialisationIsLoggedAndNothingIsActivated) {
  ConfigureSocial(true);
  Launch();
  ASSERT_TRUE(WaitForLines(5));
  const std::vector<std::string> lines = ManagerLines();
  EXPECT_EQ(lines.at(3), Line("InitCallback", "FB.IsInitialized : False"));
  EXPECT_EQ(lines.at(4), Line("InitCallback", "ERROR : Failed to Initialize the Facebook SDK"));
  engine.Tick(1.0 / 60.0);
  EXPECT_EQ(ManagerLines().size(), 5u);
  EXPECT_EQ(Activations(), 0);
}

TEST_F(StartupSceneTest, TheSocialNetworksScreenPausesAndResumesTheGameAfterTheHandOver) {
  Launch();
  ASSERT_TRUE(WaitForLines(6));
  ASSERT_EQ(engine.ActiveSceneIndex(), scenes::kGameSceneIndex);
  sdk::social::RaiseGameShown(false);
  EXPECT_TRUE(TickUntil(engine, [&] { return engine.GetTime().TimeScale() == 0.0f; }));
  sdk::social::RaiseGameShown(true);
  EXPECT_TRUE(TickUntil(engine, [&] { return engine.GetTime().TimeScale() == 1.0f; }));
}

}  // namespace
