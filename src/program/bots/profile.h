#pragma once
// Player profiles: the headless scripted players, each a set of settings of one bot. Everything
// is counted in game time and drawn from the run's seed, so a profile, a seed and a tuning give
// the same play on every machine.
//
//   idle     never taps, never presses a button
//   tapper   taps the play area every 0.2 s, nothing else
//   player   taps every 0.2 s, sells at the ball cap or after 15 ropes, buys whenever it can
//   casual   taps in short bursts, sells some seconds after the sell button calls, plays
//            sessions of a few minutes with breaks between them (each a restart from the save)
//   engaged  taps steadily, sells by a rule (the cap, a number of ropes, a depth), buys as soon
//            as it can and skips income upgrades that pay nothing
//   replay:FILE  presses what the session recorded in FILE pressed, at its steps
//
// Every press comes a reaction delay after the bot sees its reason. A tuning file sets any
// setting of any profile as "<profile>.<setting>" (ProfileTable() lists them).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/tuning_table.h"

namespace program {

struct ProfileSettings {
  // Taps on the play area: bursts of burstTaps taps tapEverySeconds apart, with a pause between
  // bursts; burstTaps 0 taps without pause, tapEverySeconds 0 never taps.
  double tapEverySeconds = 0.0;
  std::int32_t burstTaps = 0;
  double burstPauseMinSeconds = 0.0;
  double burstPauseMaxSeconds = 0.0;
  // Presses on the shop, the sell button and the settings: at most one each pressEverySeconds,
  // each a reaction delay (uniform in the range) after its reason appeared.
  double pressEverySeconds = 0.0;
  double reactionMinSeconds = 0.0;
  double reactionMaxSeconds = 0.0;
  // When to sell: once the sell button calls (the ball cap), after a number of ropes torn in one
  // play, at a depth reached in one play (0: not by that rule); then after a delay (uniform).
  std::int32_t sellsAtCap = 0;
  std::int32_t sellAfterRopes = 0;
  std::int32_t sellAtDepth = 0;
  double sellDelayMinSeconds = 0.0;
  double sellDelayMaxSeconds = 0.0;
  // What to buy.
  std::int32_t buysBalls = 0;
  std::int32_t buysIncome = 0;
  std::int32_t skipsIncomeThatPaysNothing = 0;  // an upgrade that leaves the whole income per ball
  // Sessions of play (0: one session for the whole run) and the breaks between them, in which no
  // game time passes: the game is closed.
  double sessionMinSeconds = 0.0;
  double sessionMaxSeconds = 0.0;
  double breakMinSeconds = 0.0;
  double breakMaxSeconds = 0.0;
  // One look at the settings panel (0: none), and how long an interstitial is watched before its
  // close is tapped (play seconds; a headless ad closes itself after 3 s).
  double settingsVisitAtSeconds = 0.0;
  double settingsVisitForSeconds = 0.0;
  double adWatchSeconds = 0.0;
};

// A profile is a kind of player with its settings. Scripted profiles are the bot above; a replay
// profile ("replay:FILE") presses what a recorded session pressed, at the steps it pressed them,
// whatever the game does meanwhile (its fingerprints are not compared: the tuning under test may
// differ from the recording's).
enum class ProfileKind { Scripted, Replay };

struct Profile {
  std::string name;
  ProfileKind kind = ProfileKind::Scripted;
  ProfileSettings settings;           // a scripted profile's
  std::filesystem::path recording;    // a replay profile's replay file
};

inline constexpr std::string_view kReplayProfilePrefix = "replay:";
// The replay profile a name gives ("replay:FILE"); none for any other name.
std::optional<Profile> ReplayProfile(const std::string& name);

// The settings' names, types, ranges and reasons (no defaults: each profile has its own).
const std::vector<scenes::TuningRow<ProfileSettings>>& ProfileTable();
// The profiles by name with their default settings, in the order they are listed.
const std::vector<Profile>& DefaultProfiles();
const Profile* FindDefaultProfile(const std::string& name);
std::vector<std::string> ProfileNames();

}  // namespace program
