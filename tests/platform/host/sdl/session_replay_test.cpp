// A window session played through the SDL host on SDL's offscreen driver, at uneven frame times,
// with clicks and keys pushed as SDL events: recorded, then played again by the real program,
// headless, to the same state.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/scene_hash.h"
#include "host_fixture.h"
#include "program/game_controls.h"
#include "program/scene_registry.h"
#include "program/session/session_keeper.h"
#include "scenes/play_area.h"
#include "ui/ui_settings.h"

namespace host_testing {
namespace {

namespace fs = std::filesystem;

// Frames of a screen that stutters: from a 240 Hz burst to a dropped frame or two.
const std::vector<double> kUnevenFrames = {0.004, 0.027, 0.011, 0.041, 0.016, 0.0083, 0.033, 0.0069};
constexpr double kSessionSeconds = 25.0;

class SessionReplayTest : public GameHostTest {
 protected:
  GameSettings Settings() override {
    GameSettings settings;
    settings.loadGame = false;
    // As the program starts a window session: its start taken before the first scene loads.
    settings.beforeLoad = [this](engine::Engine& game) {
      const program::ReplayStart start = program::SessionStart(game, program::kWindowSession, false, {}, {});
      keeper.emplace(game, start, program::RecordOnly(record));
      game.LoadSceneNow(program::kFirstScene);
    };
    settings.adjustHost = [](host::SdlHostSettings& hostSettings) {
      hostSettings.frameSeconds = [frame = std::size_t{0}]() mutable { return kUnevenFrames[frame++ % kUnevenFrames.size()]; };
      hostSettings.drawLatest = false;
    };
    settings.hooks.onKey = [this](std::string_view key) {
      if (program::PlayKey(key, *engine, *host) == program::KeyAction::Sell) keeper->Sold();
    };
    settings.hooks.afterStep = [this](std::uint64_t) { keeper->AfterStep(); };
    return settings;
  }

  void PushKey(SDL_Keycode code) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = code;
    Push(key);
  }
  void ClickOn(const engine::Button* button) {
    if (const std::optional<glm::vec2> point = program::PressPoint(*engine, button)) ClickAtPress(*point);
  }

  fs::path record = data.Path() / "window.replay";
  std::optional<program::SessionKeeper> keeper;
};

TEST_F(SessionReplayTest, AWindowSessionAtUnevenFramesPlaysAgainHeadlessToTheSameState) {
  std::set<std::string> done;
  const auto once = [&](const char* what, double at) { return engine->GetTime().GameSeconds() >= at && done.insert(what).second; };
  double nextTap = 1.0;
  int frames = 0;
  while (engine->GetTime().GameSeconds() < kSessionSeconds && frames++ < 100000) {
    const double now = engine->GetTime().GameSeconds();
    const UiSettings* shop = scene().FindFirst<UiSettings>();
    if (now >= nextTap) {
      // Taps by click, now and then by space, here and there over the play area.
      const glm::vec2 area = scenes::PlayAreaPoint(engine->ScreenSize());
      if (frames % 7 == 0) {
        PushKey(SDLK_SPACE);
      } else {
        ClickAtPress(area + glm::vec2(static_cast<float>(frames % 90) - 45.0f, static_cast<float>(frames % 50)));
      }
      nextTap = now + 0.23;
    }
    if (shop && once("sell by key", 9.0)) PushKey(SDLK_s);
    if (shop && once("buy", 11.0)) ClickOn(shop->buyBallButton.Get());
    if (shop && once("settings", 14.0)) ClickOn(shop->settingsButton.Get());
    if (shop && once("close settings", 16.0)) ClickOn(shop->closeSettingsButton.Get());
    if (shop && once("sell by click", 21.0)) ClickOn(shop->sellButton.Get());
    host->RunFrame();
  }
  ASSERT_GE(engine->GetTime().GameSeconds(), kSessionSeconds);
  ASSERT_GT(Shop().Sales(), 0) << "the session sold";
  const std::string hash = std::to_string(engine::HashSceneState(scene()));
  const std::uint64_t steps = engine->GetTime().FrameCount();
  ASSERT_EQ(keeper->Finish(), "");
  keeper.reset();

  // Played again, and recorded as it plays: the copy, its sale by key too, is the same session.
  const fs::path copy = data.Path() / "copy.replay";
  for (const fs::path& replay : {record, copy}) {
    SCOPED_TRACE(replay.filename());
    const fs::path report = data.Path() / "replayed.json";
    const std::string command = "timeout 120 " + std::string(ROPEFALL_BINARY) + " --headless --replay " +
                                replay.string() + (replay == record ? " --record " + copy.string() : "") + " --report " +
                                report.string() + " > " + (data.Path() / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(data.Path() / "out.txt");
    const std::string output(std::istreambuf_iterator<char>(out), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::ifstream in(report);
    const nlohmann::json replayed = nlohmann::json::parse(in);
    EXPECT_EQ(replayed["steps"], steps);
    EXPECT_EQ(replayed["stateHash"], hash);
    EXPECT_EQ(replayed["sales"], Shop().Sales());
  }
}

}  // namespace
}  // namespace host_testing
