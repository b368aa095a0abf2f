#pragma once
// A session as it can be played again. The game is its start (the build, the seed, the step,
// the tuning, the save it began with, the SDK settings) and the inputs of each step: presses,
// sales by key, the screen's size and the time away, each stamped with the number of steps run before the one
// it landed on. A fingerprint of the game (its stateHash) every few seconds and at the end tells
// whether a replay still plays the same game, and from which step it does not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/preference_text.h"
#include "services/sdk_setup.h"

namespace program {

enum class InputKind : std::uint8_t {
  Press,   // a finger or a click at a screen point (pixels, origin bottom-left)
  Sell,    // the sell key (S): the sell button clicked, whatever lies over it
  Screen,  // the screen's size in pixels from this step on
  Away,    // the player was away: value.x idle steps played forward before this step
           // (program/away_play.h), fewer where the ball ceiling stopped them
};

struct ReplayInput {
  std::uint64_t step = 0;
  InputKind kind = InputKind::Press;
  glm::vec2 value{0.0f};  // the press's point or the screen's size; nothing for a sale
  bool operator==(const ReplayInput&) const = default;
};

// The game's fingerprint after `step` steps.
struct Checkpoint {
  std::uint64_t step = 0;
  std::uint64_t hash = 0;
  bool operator==(const Checkpoint&) const = default;
};

// Where the session was played: a window, a browser, a headless run.
inline constexpr const char* kWindowSession = "window";
inline constexpr const char* kBrowserSession = "browser";
inline constexpr const char* kHeadlessSession = "headless";

struct ReplayStart {
  std::string build;     // BuildId() of the program that played it
  std::string session = kHeadlessSession;
  std::uint32_t seed = 1;
  float fixedStep = 1.0f / 60.0f;
  bool headless = true;  // the SDKs' headless behaviour: a full-screen ad closes itself
  SdkSettings sdk;
  std::string tuning;  // the tuning the game ran with; empty: its own
  engine::StoredValues save;  // the preferences before the first step
  std::uint64_t checkpointEvery = 300;  // steps between fingerprints
  bool operator==(const ReplayStart& other) const;
};

struct Replay {
  ReplayStart start;
  std::vector<ReplayInput> inputs;        // in step order, as they came
  std::vector<Checkpoint> checkpoints;    // in step order
  Checkpoint end;                         // the session's last step and its fingerprint
};

// The most idle steps one time away plays (77 hours of play; the ball ceiling comes far sooner): a
// whole number a float holds exactly.
inline constexpr std::uint64_t kMostAwaySteps = std::uint64_t{1} << 24;

// The program's build, as replays name it: the version and a fingerprint of the game's sources,
// the same for the native and the browser build of one tree.
std::string BuildId();

// Steps in a span of game seconds at a step (whole steps, rounded).
std::uint64_t StepsIn(double seconds, float fixedStep);

}  // namespace program
