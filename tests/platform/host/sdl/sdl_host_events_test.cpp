// What the SDL host does with the window's events: presses into the engine's touch queue, keys
// to the program, minimising stands the loop still and flushes the preferences, closing the
// window ends the loop, and the engine's screen follows the window's size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "host_fixture.h"

namespace host_testing {
namespace {

class SdlHostEvents : public GameHostTest {
 protected:
  GameSettings Settings() override {
    GameSettings settings;
    settings.loadGame = false;
    settings.hooks.onKey = [this](std::string_view key) { keys.emplace_back(key); };
    return settings;
  }
  void SetUp() override {
    GameHostTest::SetUp();
    if (IsSkipped()) return;
    engine->Touch().onFingerDown.Add(engine::HandlerKey{this},
                                     [this](const input::Finger& finger) { presses.push_back(finger.screenPosition); });
  }

  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  }

  std::vector<glm::vec2> presses;
  std::vector<std::string> keys;
};

TEST_F(SdlHostEvents, ClicksAndTouchesReachTheEngineFromTheBottomLeft) {
  ASSERT_EQ(engine->ScreenSize(), glm::vec2(540.0f, 960.0f));
  Push(MouseDown(100, 900));
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 0.25f;
  Push(touch);
  // Not presses: the right button, and the mouse copy SDL makes of a touch.
  Push(MouseDown(10, 10, SDL_BUTTON_RIGHT));
  Push(MouseDown(20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frames(1);
  EXPECT_EQ(presses, (std::vector<glm::vec2>{{100.0f, 60.0f}, {270.0f, 720.0f}}));
}

TEST_F(SdlHostEvents, KeysGoToTheProgramByName) {
  for (SDL_Keycode code : {SDLK_SPACE, SDLK_s, SDLK_ESCAPE}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = code;
    Push(key);
  }
  SDL_Event held{};
  held.type = SDL_KEYDOWN;
  held.key.repeat = 1;  // a held key's repeats are not new presses
  held.key.keysym.sym = SDLK_SPACE;
  Push(held);
  Frames(1);
  EXPECT_EQ(keys, (std::vector<std::string>{"Space", "S", "Escape"}));
}

TEST_F(SdlHostEvents, MinimisedTheLoopStandsStillAndThePreferencesAreWritten) {
  Frames(2);
  const std::uint64_t frames = engine->GetTime().FrameCount();
  engine->Prefs().SetInt("HostTest", 7);
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Frames(3);
  EXPECT_TRUE(host->Paused());
  EXPECT_EQ(engine->GetTime().FrameCount(), frames);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.json"));
  EXPECT_FALSE(engine->Prefs().Dirty());

  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Frames(1);
  EXPECT_FALSE(host->Paused());
  EXPECT_EQ(engine->GetTime().FrameCount(), frames + 1);
}

TEST_F(SdlHostEvents, GoingToTheBackgroundWritesThePreferences) {
  Frames(1);
  const std::uint64_t frames = engine->GetTime().FrameCount();
  engine->Prefs().SetInt("HostTest", 8);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  Push(background);
  Frames(1);
  // No frame ran (the engine's own end-of-frame write did not happen): the host wrote them.
  EXPECT_TRUE(host->Paused());
  EXPECT_EQ(engine->GetTime().FrameCount(), frames);
  EXPECT_FALSE(engine->Prefs().Dirty());
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.json"));
}

TEST_F(SdlHostEvents, TheEngineScreenFollowsTheWindowSize) {
  SDL_SetWindowSize(host->Context().Window(), 540, 1260);
  Frames(1);
  EXPECT_EQ(engine->ScreenSize(), glm::vec2(540.0f, 1260.0f));
  const gfx::ImageRgba picture = DrawFrame();
  EXPECT_EQ(picture.height, 1260);
}

TEST_F(SdlHostEvents, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(host->RunFrame());
}

}  // namespace
}  // namespace host_testing
