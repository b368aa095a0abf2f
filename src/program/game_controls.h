#pragma once
// The game's controls as the desktop keys, the bots and the screenshot runs reach them: the shop's
// sell and settings buttons, the house ad's close control and how the sell button's animator
// states look (a tap on the play area lands at scenes::PlayAreaPoint).
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene.h"
#include "engine/ui.h"
#include "gfx/scene/ui_pose.h"
#include "host/host.h"

namespace program {

engine::Button* SellButton(const engine::Scene& scene);
engine::Button* SettingsButton(const engine::Scene& scene);

// What a key did: space taps the play area (a press, like a finger's), S sells.
enum class KeyAction { None, Tap, Sell };

// The game's keys in every window it plays in: space taps the play area, S sells. None for a key
// that is not one of them.
KeyAction PlayKey(std::string_view key, engine::Engine& engine, host::Host& host);
// What the S key does: the sell button clicked, whatever lies over it.
void PressSellKey(engine::Engine& engine);

// The centre of a button on the screen (origin bottom-left), as a press would land on it.
std::optional<glm::vec2> ScreenCentreOf(const engine::Button& button, glm::vec2 screenSize);

// Where a press reaches the button: its centre while it is shown, enabled and accepting presses and
// nothing lies over it there; else nothing.
std::optional<glm::vec2> PressPoint(const engine::Engine& engine, const engine::Button* button);

// Presses a button as a finger would: a press queued at its PressPoint. False when there is none.
bool PressButton(engine::Engine& engine, const engine::Button* button);

// The close control of the ad layer's house ad (it answers presses only while an ad shows).
engine::Button* HouseAdCloseButton(const engine::Scene& scene);

// The sell button's open and close animation.
gfx::UiPoseTable GameUiPoses();

}  // namespace program
