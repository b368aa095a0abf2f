#pragma once
// The player bot of headless runs: it plays the game's loop as a person would. It taps the play
// area every 0.2 s, sells when the ball cap is reached (the sell button opens) or after a number
// of ropes torn in one play, buys the next ball kind and an income upgrade whenever their
// buttons are available, opens and closes the settings panel once, and taps each interstitial
// away after watching it for a few seconds. Buttons are pressed through the touch queue at
// their place on the screen, so a press goes where a finger's would.
#include <memory>

#include "program/bots/bot.h"

namespace program {

std::unique_ptr<Bot> MakePlayerBot();

}  // namespace program
