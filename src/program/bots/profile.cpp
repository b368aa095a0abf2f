/*
 * Holds the settings table and the built-in profiles that the scripted bots run on. Both are built
 * once, on first use, and handed out by const reference, so names, ranges and values stay fixed
 * for the whole run. The table says what each setting is called and may hold, while the profiles
 * carry the values themselves. Lookup by name searches only the built-in list; a replay profile is
 * made afresh from its name and never joins that list.
 */
#include "program/bots/profile.h"

#include <algorithm>

namespace program {
namespace {

using S = ProfileSettings;
using scenes::TuningRow;

// A row whose default each profile gives itself.
template <class Number>
TuningRow<S> Setting(std::string name, Number S::*field, Number min, Number max, std::string reason) {
  // Number is deduced from the field and from both limits, so all three must agree: a double field
  // needs 0.0 and 60.0, and a plain 0 there does not compile. Number{} only fills the place of the
  // default, which the next line takes away.
  TuningRow<S> row = scenes::NumberRow<S, Number>(std::move(name), field, Number{}, min, max, std::move(reason));
  // With no setter a row cannot put one shared value into every profile, so code that walks this
  // table has to test setDefault before calling it.
  row.setDefault = nullptr;
  return row;
}

// On/off settings are whole numbers limited to 0 and 1. The reasons of a min and max pair read as
// one sentence over two rows ("from...", "...to"), so the two rows have to stay next to each
// other.
std::vector<TuningRow<S>> MakeTable() {
  // About eleven and a half days. The longest default, the casual player's break of up to 10800 s,
  // lies far below it.
  constexpr double kLong = 1e6;  // seconds: longer than any sweep's game
  return {
      Setting("tapEverySeconds", &S::tapEverySeconds, 0.0, 60.0, "between taps of a burst; 0 never taps"),
      Setting("burstTaps", &S::burstTaps, 0, 1000, "taps in a burst; 0 taps without pause"),
      Setting("burstPauseMinSeconds", &S::burstPauseMinSeconds, 0.0, 3600.0, "pause between bursts, from..."),
      Setting("burstPauseMaxSeconds", &S::burstPauseMaxSeconds, 0.0, 3600.0, "...to"),
      Setting("pressEverySeconds", &S::pressEverySeconds, 0.0, 60.0, "at most one button press this often"),
      Setting("reactionMinSeconds", &S::reactionMinSeconds, 0.0, 60.0, "from a reason to press to the press, from..."),
      Setting("reactionMaxSeconds", &S::reactionMaxSeconds, 0.0, 60.0, "...to"),
      Setting("sellsAtCap", &S::sellsAtCap, 0, 1, "1: sells once the sell button calls (the ball cap)"),
      Setting("sellAfterRopes", &S::sellAfterRopes, 0, 100000, "sells after this many ropes torn in one play; 0 not"),
      Setting("sellAtDepth", &S::sellAtDepth, 0, 10000000, "sells at this depth (m) in one play; 0 not"),
      Setting("sellDelayMinSeconds", &S::sellDelayMinSeconds, 0.0, kLong, "from the reason to sell to wanting to, from..."),
      Setting("sellDelayMaxSeconds", &S::sellDelayMaxSeconds, 0.0, kLong, "...to"),
      Setting("buysBalls", &S::buysBalls, 0, 1, "1: buys the next ball kind when it can"),
      Setting("buysIncome", &S::buysIncome, 0, 1, "1: buys income upgrades when it can"),
      Setting("skipsIncomeThatPaysNothing", &S::skipsIncomeThatPaysNothing, 0, 1, "1: not an upgrade that leaves the whole income per ball"),
      Setting("sessionMinSeconds", &S::sessionMinSeconds, 0.0, kLong, "a session's play, from...; 0: one session"),
      Setting("sessionMaxSeconds", &S::sessionMaxSeconds, 0.0, kLong, "...to"),
      Setting("breakMinSeconds", &S::breakMinSeconds, 0.0, kLong, "the game closed between sessions, from..."),
      Setting("breakMaxSeconds", &S::breakMaxSeconds, 0.0, kLong, "...to"),
      Setting("settingsVisitAtSeconds", &S::settingsVisitAtSeconds, 0.0, kLong, "opens the settings panel once then; 0 never"),
      Setting("settingsVisitForSeconds", &S::settingsVisitForSeconds, 0.0, 3600.0, "and closes it this much later"),
      Setting("adWatchSeconds", &S::adWatchSeconds, 0.0, 3600.0, "watches an interstitial this long, then taps its close; 0 ignores ads"),
  };
}

// Each profile names only the settings it changes; the rest keep the zeros of ProfileSettings,
// which mean "off" or "no limit". So player, without burstTaps, taps without pause, and without
// session lengths it plays one session. The designators must follow the order in which the fields
// are declared, so moving a field in the struct means moving it here too. For casual, six taps
// 0.18 s apart take 0.9 s from first to last, then comes a pause of 3 to 12 s.
std::vector<Profile> MakeProfiles() {
  // Today's player bot: the loop played as fast as the shop allows.
  const S player{.tapEverySeconds = 0.2,
                 .pressEverySeconds = 0.25,
                 .sellsAtCap = 1,
                 .sellAfterRopes = 15,
                 .buysBalls = 1,
                 .buysIncome = 1,
                 .settingsVisitAtSeconds = 20.0,
                 .settingsVisitForSeconds = 2.0,
                 .adWatchSeconds = 5.0};
  // Drops in for a few minutes now and then, taps when it thinks of it, sells when reminded.
  const S casual{.tapEverySeconds = 0.18,
                 .burstTaps = 6,
                 .burstPauseMinSeconds = 3.0,
                 .burstPauseMaxSeconds = 12.0,
                 .pressEverySeconds = 0.4,
                 .reactionMinSeconds = 0.6,
                 .reactionMaxSeconds = 2.0,
                 .sellsAtCap = 1,
                 .sellDelayMinSeconds = 2.0,
                 .sellDelayMaxSeconds = 15.0,
                 .buysBalls = 1,
                 .buysIncome = 1,
                 .sessionMinSeconds = 120.0,
                 .sessionMaxSeconds = 420.0,
                 .breakMinSeconds = 900.0,
                 .breakMaxSeconds = 10800.0,
                 .adWatchSeconds = 5.0};
  // Plays with attention: a steady finger, a rule for selling, every useful purchase at once.
  const S engaged{.tapEverySeconds = 0.25,
                  .pressEverySeconds = 0.3,
                  .reactionMinSeconds = 0.3,
                  .reactionMaxSeconds = 0.8,
                  .sellsAtCap = 1,
                  .buysBalls = 1,
                  .buysIncome = 1,
                  .skipsIncomeThatPaysNothing = 1,
                  .adWatchSeconds = 5.0};
  // This order is the one ProfileNames gives. Idle is all zeros: a tap interval of 0 means no
  // taps, and no rule to sell or buy is on. The last braces leave the recording path empty, as
  // only replay profiles have one.
  return {{"idle", ProfileKind::Scripted, S{}, {}},
          {"tapper", ProfileKind::Scripted, S{.tapEverySeconds = 0.2}, {}},
          {"player", ProfileKind::Scripted, player, {}},
          {"casual", ProfileKind::Scripted, casual, {}},
          {"engaged", ProfileKind::Scripted, engaged, {}}};
}

}  // namespace

const std::vector<TuningRow<ProfileSettings>>& ProfileTable() {
  static const std::vector<TuningRow<ProfileSettings>> table = MakeTable();
  return table;
}

// FindDefaultProfile hands out pointers into this vector, so it must not be changed or rebuilt
// once made.
const std::vector<Profile>& DefaultProfiles() {
  static const std::vector<Profile> profiles = MakeProfiles();
  return profiles;
}

// The match is exact, case included. An unknown name gives null, and so does a "replay:FILE" name,
// which ReplayProfile handles.
const Profile* FindDefaultProfile(const std::string& name) {
  const auto& profiles = DefaultProfiles();
  const auto it = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.name == name; });
  return it != profiles.end() ? &*it : nullptr;
}

std::optional<Profile> ReplayProfile(const std::string& name) {
  // The bare prefix names no file and is refused like any other name without one.
  if (!name.starts_with(kReplayProfilePrefix) || name.size() == kReplayProfilePrefix.size()) return std::nullopt;
  // "replay:run.bin" keeps its whole text as the profile's name and gives "run.bin" as the
  // recording. The file is not opened here, so a missing one shows up only later.
  return Profile{name, ProfileKind::Replay, {}, name.substr(kReplayProfilePrefix.size())};
}

std::vector<std::string> ProfileNames() {
  std::vector<std::string> names;
  for (const Profile& profile : DefaultProfiles()) names.push_back(profile.name);
  return names;
}

}  // namespace program
