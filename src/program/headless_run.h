#pragma once
// Runs the game headless (a fixed step, optional player profile, optional replay, optional screen
// to stand in for) and writes the report, the recording and the event stream. A profile that
// plays in sessions (casual) ends the game after each session as a player closing the app would,
// its progress kept, and starts it again from the save: a new engine, scenes and SDK stand-ins,
// as a new launch of the program on that session's seed would make them, in this process. No
// game time passes in the breaks between sessions.
#include <filesystem>
#include <memory>

namespace program {

class GameStart;
struct Options;
struct RunPlan;
struct RunTuning;

int RunHeadless(const Options& options, std::unique_ptr<GameStart>& ioGame, const RunPlan& plan,
                const RunTuning& tuning, const std::filesystem::path& dataDir);

}  // namespace program
