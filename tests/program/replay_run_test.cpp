// Recording and replaying through the real program: the same game at any display rate, replays
// that end in their session's state, and what a replay says when it cannot.
#include <algorithm>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "program/session/replay_file.h"
#include "program_run.h"

namespace program_testing {
namespace {

// Binary, so no byte of a replay or picture is translated. A file that cannot be opened reads as
// an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// before a program is started on it.
void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs the real program on files in the test's own folder. Record leaves a session in `replay`,
// and most tests then play it and read the outcome from `replayed`. Both paths are built from the
// base class's folder, which is set up before them.
class ReplayRunTest : public ProgramRunTest {
 protected:
  // The player bot on seed 4 for `seconds`, recorded; its report.
  nlohmann::json Record(double seconds, const std::string& display = "") {
    // The seed is fixed because a test that plays the session's presses into a new game must start
    // that game with the same one. A failure is noted without leaving the function, since an
    // ASSERT cannot be used where a value is returned.
    const int status = Run("--headless --bot player --seed 4 --seconds " + std::to_string(seconds) + " " + display +
                           Data() + " --record " + replay.string() + " --report " + (folder / "recorded.json").string());
    EXPECT_EQ(status, 0) << Output();
    return Report(folder / "recorded.json");
  }
  // A tuning file of these values; its path.
  fs::path Tuning(const std::string& name, const nlohmann::json& values) {
    const fs::path path = folder / (name + ".json");
    std::ofstream(path) << values.dump();
    return path;
  }
  // The recording with these inputs added as a window's session has them (sales by key, time
  // away); the file.
  fs::path WithWindowInputs(const std::vector<program::ReplayInput>& inputs) {
    // The checkpoints and the end stay those of the recording, though the added inputs change the
    // game. The file therefore suits the replay profile, which compares no fingerprints; played
    // with --replay it would differ from its session.
    program::Replay session = Decoded();
    session.inputs.insert(session.inputs.end(), inputs.begin(), inputs.end());
    // A stable sort keeps the recorded order within a step, and an added input comes after the
    // recorded ones of its step.
    std::stable_sort(session.inputs.begin(), session.inputs.end(),
                     [](const program::ReplayInput& a, const program::ReplayInput& b) { return a.step < b.step; });
    const fs::path file = folder / "window.replay";
    WriteAll(file, program::EncodeReplay(session));
    return file;
  }
  // Reads the file anew on each call, so it returns what a test last wrote there. After a failed
  // read the test goes on with an empty replay instead of dereferencing an empty optional.
  program::Replay Decoded() {
    program::ReplayRead read = program::DecodeReplay(ReadAll(replay), program::BuildId());
    EXPECT_TRUE(read.replay) << read.problem;
    return read.replay.value_or(program::Replay{});
  }
  fs::path replay = folder / "session.replay";
  fs::path replayed = folder / "replayed.json";
};

// Plays one bot and seed at several display rates and expects the same end: the game moves in
// fixed steps, and the frames just decide how many steps are taken at a time.
TEST_F(ReplayRunTest, TheSameInputsGiveTheSameGameAtEveryDisplayRate) {
  std::vector<nlohmann::json> reports;
  for (const char* display : {"", "--display-rate 30", "--display-rate 50", "--display-rate 60", "--display-rate 90",
                              "--display-rate 120", "--display-rate 144", "--display-rate 60 --display-jitter 0.012",
                              "--display-rate 144 --display-jitter 0.02"}) {
    SCOPED_TRACE(display);
    const fs::path report = folder / "rate.json";
    ASSERT_EQ(Run("--headless --bot player --seed 5 --seconds 120 " + std::string(display) + Data() + " --report " +
                  report.string()),
              0)
        << Output();
    reports.push_back(Report(report));
    // What one run leaves in the data folder must not become the start of the next.
    fs::remove_all(folder / "data");
  }
  // Without a sale the equal hashes could come from games in which little happened.
  EXPECT_GT(reports.front()["sales"].get<int>(), 0);
  // Entry 1 is the run at 30 and entry 6 the one at 144. If their frame counts were equal, the
  // option would have had no effect and the comparison below would prove nothing.
  EXPECT_LT(reports[1]["frames"], reports[6]["frames"]) << "the display rates were stood in for";
  for (const nlohmann::json& report : reports) {
    // 120 s at 60 steps a second.
    EXPECT_EQ(report["steps"], 7200);
    EXPECT_EQ(report["stateHash"], reports.front()["stateHash"]);
    EXPECT_EQ(report["cashEarned"], reports.front()["cashEarned"]);
  }
}

// The session is recorded at an uneven 50 frames a second and replayed at other rates. The first
// replay also records itself, and that copy has to lead to the same state again.
TEST_F(ReplayRunTest, ARecordedRunPlaysAgainToItsStateAtAnyDisplayRate) {
  const nlohmann::json recorded = Record(60, "--display-rate 50 --display-jitter 0.008");
  ASSERT_GT(recorded["sales"].get<int>(), 0);
  const fs::path copy = folder / "copy.replay";
  for (const std::string& display : {std::string("--record ") + copy.string(), std::string("--display-rate 144 --display-jitter 0.004")}) {
    SCOPED_TRACE(display);
    ASSERT_EQ(Run("--headless --replay " + replay.string() + " " + display + " --report " + replayed.string()), 0)
        << Output();
    const nlohmann::json report = Report(replayed);
    EXPECT_EQ(report["stateHash"], recorded["stateHash"]);
    EXPECT_EQ(report["cash"], recorded["cash"]);
    EXPECT_EQ(report["steps"], 3600);
    // A checkpoint falls every 5 s, so 60 s give 12, and the end makes 13.
    EXPECT_EQ(report["replay"]["compared"], 60 / 5 + 1) << "every checkpoint and the end";
    EXPECT_TRUE(report["replay"]["differsAfterStep"].is_null());
  }
  // A replay recorded again is the same session.
  ASSERT_EQ(Run("--headless --replay " + copy.string() + " --report " + replayed.string()), 0) << Output();
  EXPECT_EQ(Report(replayed)["stateHash"], recorded["stateHash"]);
  EXPECT_FALSE(fs::exists(folder / "data" / "sessions")) << "a headless run keeps no sessions of its own";
}

// A replay that can be read but leads elsewhere ends with status 1, apart from the 2 for a file
// that is refused.
TEST_F(ReplayRunTest, AReplayThatNoLongerPlaysItsGameSaysAfterWhichStep) {
  Record(30);
  program::Replay changed = Decoded();
  ASSERT_GE(changed.checkpoints.size(), 3u);
  // One bit of the third checkpoint, at step 900 or 15 s. The replay is encoded again afterwards,
  // so the file itself is sound and the difference shows in play, not as damage.
  changed.checkpoints[2].hash ^= 1;
  WriteAll(replay, program::EncodeReplay(changed));
  EXPECT_EQ(Run("--headless --replay " + replay.string()), 1);
  const std::string line = "ropefall: the replay differs from its session after step " +
                           std::to_string(changed.checkpoints[2].step) + " (15 s of play)\n";
  EXPECT_TRUE(Output().ends_with(line)) << Output();

  // The taps of two seconds left out (after the checkpoint at 5 s): the stream slows, and the
  // checkpoint at 10 s sees it.
  program::Replay missing = Decoded();
  // The file still holds the hash changed above, and flipping the same bit again restores it. The
  // left-out taps are then the one thing that differs.
  missing.checkpoints[2].hash ^= 1;
  // Drops the presses of steps 331 to 449, about 5.5 s to 7.5 s. The checkpoint at step 300 still
  // agrees, and the one at step 600 is the first that cannot.
  std::erase_if(missing.inputs, [](const program::ReplayInput& input) {
    return input.kind == program::InputKind::Press && input.step > 330 && input.step < 450;
  });
  WriteAll(replay, program::EncodeReplay(missing));
  EXPECT_EQ(Run("--headless --replay " + replay.string()), 1);
  EXPECT_TRUE(Output().ends_with("ropefall: the replay differs from its session after step 600 (10 s of play)\n"))
      << Output();
}

// Three files that must be refused before play: one with a changed byte, one from another build
// and one whose tuning names an unknown value. Each is written under its own name, so Decoded can
// still read the intact recording.
TEST_F(ReplayRunTest, ADamagedOrForeignReplayIsOneLineAndStatusTwo) {
  Record(10);
  std::string bytes = ReadAll(replay);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
  const fs::path damaged = folder / "damaged.replay";
  WriteAll(damaged, bytes);
  EXPECT_EQ(Run("--headless --replay " + damaged.string()), 2);
  EXPECT_EQ(Output(), "ropefall: --replay '" + damaged.string() +
                          "' is damaged (its checksum does not match; cut short or edited?)\n");

  program::Replay other = Decoded();
  other.start.build = "0.0.1+ffffffffffffffff";
  const fs::path foreign = folder / "foreign.replay";
  WriteAll(foreign, program::EncodeReplay(other));
  EXPECT_EQ(Run("--headless --replay " + foreign.string()), 2);
  const std::string output = Output();
  // Just the start is compared, because the line goes on with the identity of the program under
  // test, which changes with each build. The count of line breaks below then shows that it is a
  // single line.
  EXPECT_EQ(output.rfind("ropefall: --replay '" + foreign.string() +
                             "' was recorded by another build of ropefall (0.0.1+ffffffffffffffff; this is ",
                         0),
            0u)
      << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;

  program::Replay mistuned = Decoded();
  // The replay is encoded again, so its checksum matches. The refusal has to come from reading the
  // tuning itself.
  mistuned.start.tuning = R"({"incom": 1})";
  const fs::path tuned = folder / "mistuned.replay";
  WriteAll(tuned, program::EncodeReplay(mistuned));
  EXPECT_EQ(Run("--headless --replay " + tuned.string()), 2);
  EXPECT_EQ(Output(), "ropefall: --replay '" + tuned.string() +
                          "' is damaged (its tuning: unknown value 'incom' (ropefall --print-tuning lists them))\n");
}

// Follows a 30 s session of seven fingerprints, six checkpoints and the end, and leaves it at
// different moments, with and without a bot that takes over.
TEST_F(ReplayRunTest, UntilStopsTheReplayThereAndABotPlaysOnFromIt) {
  Record(30);
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --until 20 --report " + replayed.string()), 0) << Output();
  // 20 s are 1200 steps, with checkpoints at 5, 10, 15 and 20 s. The end of the session is not
  // reached and so not compared.
  EXPECT_EQ(Report(replayed)["steps"], 1200);
  EXPECT_EQ(Report(replayed)["replay"]["compared"], 4);

  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --bot tapper --seconds 45 --report " + replayed.string()), 0)
      << Output();
  // --seconds counts from the start of the session and not from the moment the bot takes over: 45
  // s are 2700 steps, of which the bot plays the last 15 s.
  EXPECT_EQ(Report(replayed)["steps"], 2700) << "30 s of the replay, then the tapper";
  EXPECT_EQ(Report(replayed)["replay"]["compared"], 7);

  // From a moment inside the session: the checkpoints after it are not the bot's to meet.
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --until 20 --bot tapper --seconds 45 --report " +
                replayed.string()),
            0)
      << Output();
  EXPECT_EQ(Report(replayed)["steps"], 2700);
  EXPECT_EQ(Report(replayed)["replay"]["compared"], 4);
  // The bot leads the game away from the recording, and that must not be reported as a difference.
  EXPECT_TRUE(Report(replayed)["replay"]["differsAfterStep"].is_null());

  // The session opened the settings panel at 20 s and closed it at 22 s: a bot that plays on from
  // 21 s finds it open, closes it, and plays (it sells and buys an upgrade).
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --until 21 --report " + replayed.string()), 0) << Output();
  // The level at the takeover is the base for the check below, so an upgrade bought by the session
  // itself cannot pass for one of the bot's.
  const int levelAt21 = Report(replayed)["incomeLevel"].get<int>();
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --until 21 --bot engaged --seconds 45 --report " +
                replayed.string()),
            0)
      << Output();
  EXPECT_NE(Output().find("Player bot: closes the settings panel"), std::string::npos) << Output();
  EXPECT_GT(Report(replayed)["sales"].get<int>(), 0);
  EXPECT_GT(Report(replayed)["incomeLevel"].get<int>(), levelAt21);

  // Impossible times are refused with status 2 instead of being cut to fit: a stop after the
  // session's end, and a run that would be over before the bot's turn comes.
  EXPECT_EQ(Run("--headless --replay " + replay.string() + " --until 31"), 2);
  EXPECT_EQ(Output(), "ropefall: --until 31: the replay ends at 30 s\n");
  EXPECT_EQ(Run("--headless --replay " + replay.string() + " --until 25 --bot tapper --seconds 20"), 2);
  EXPECT_EQ(Output(), "ropefall: --seconds 20 ends before the replay does, at 25 s: --bot tapper would not play\n");
}

// A recording carries the tuning it was played with, so its replay needs no --tuning. One that is
// given is checked against what was recorded.
TEST_F(ReplayRunTest, ATunedSessionKeepsItsTuningAndItsReplayPlaysWithIt) {
  // A faster stream on a tap changes the pile from the first tap on, cheaper balls the purchases.
  const fs::path tuned = Tuning("tuned", {{"ballCostMultiplier", 40}, {"increaseSpawnSpeed", 25},
                                          {"player.pressEverySeconds", 0.5}});
  ASSERT_EQ(Run("--headless --bot player --seed 4 --seconds 30 --tuning " + tuned.string() + Data() + " --record " +
                replay.string() + " --report " + (folder / "recorded.json").string()),
            0)
      << Output();
  const nlohmann::json recorded = Report(folder / "recorded.json");
  // The JSON library writes an object's keys in sorted order and without spaces, so the text can
  // be compared as it is. It holds just the three values that were set, not the whole table.
  EXPECT_EQ(Decoded().start.tuning,
            R"({"ballCostMultiplier":40,"increaseSpawnSpeed":25,"player.pressEverySeconds":0.5})");
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --report " + replayed.string()), 0) << Output();
  EXPECT_EQ(Report(replayed)["stateHash"], recorded["stateHash"]);
  EXPECT_EQ(Report(replayed)["cash"], recorded["cash"]);
  EXPECT_EQ(Report(replayed)["ballKind"], recorded["ballKind"]);
  ASSERT_EQ(Run("--replay " + replay.string() + " --print-tuning"), 0) << Output();
  // Beside a replay the printed table shows the recorded value with the default next to it.
  EXPECT_NE(Output().find("40 (default 820)"), std::string::npos) << Output();

  // Beside a replay a tuning may set the profiles' settings (for the bot that plays on) and the
  // scene as it was recorded, nothing else of the scene.
  const fs::path same = Tuning("same", {{"ballCostMultiplier", 40}, {"engaged.sellAtDepth", 50}});
  // The cost equals the recorded one and the other value belongs to a bot profile, so both are
  // allowed. The four fingerprints up to 20 s show that the replayed part is unchanged.
  ASSERT_EQ(Run("--headless --replay " + replay.string() + " --tuning " + same.string() +
                " --until 20 --bot engaged --seconds 40 --report " + replayed.string()),
            0)
      << Output();
  EXPECT_EQ(Report(replayed)["replay"]["compared"], 4);
  // The first value was set in the recording, to 40. The second was not, so there the default the
  // session was played with is what counts.
  for (const auto& [values, line] :
       {std::pair{nlohmann::json{{"ballCostMultiplier", 41}}, "'ballCostMultiplier' to 41, but the replay was recorded with 40"},
        std::pair{nlohmann::json{{"income", 1.5}}, "'income' to 1.5, but the replay was recorded with 0.9"}}) {
    const fs::path other = Tuning("other", values);
    EXPECT_EQ(Run("--headless --replay " + replay.string() + " --tuning " + other.string()), 2);
    EXPECT_EQ(Output(), "ropefall: --tuning '" + other.string() + "' sets " + line +
                            ": a replay plays the scene it was recorded with (only profile settings can change)\n");
  }
}

// A window's run keeps its session by itself, without --record. The data folder is new, so the
// file is number 1.
TEST_F(ReplayRunTest, AWindowSessionKeepsItsTuningAndPlaysAgainHeadlessWithIt) {
  const fs::path tuned = Tuning("stream", {{"defaultSpawnSpeed", 9}});
  const fs::path data = folder / "window";
  // The settings stand before the command and hold for that run alone. They let it open its window
  // without a display.
  ASSERT_EQ(Run("--seconds 3 --tuning " + tuned.string() + " --data-dir " + data.string(),
                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "),
            0)
      << Output();
  const fs::path session = data / "sessions" / "session-1.replay";
  program::ReplayRead read = program::DecodeReplay(ReadAll(session), program::BuildId());
  ASSERT_TRUE(read.replay) << read.problem;
  EXPECT_EQ(read.replay->start.tuning, R"({"defaultSpawnSpeed":9})");
  EXPECT_EQ(Run("--headless --replay " + session.string()), 0) << Output();
  // 3 s at 60 steps a second make 180 steps.
  EXPECT_NE(Output().find("replay: the same game as its session to step 180"), std::string::npos) << Output();
}

// As a bot profile a recording supplies nothing but its presses: the game runs on its own seed,
// tuning and save. With the same seed and a fresh data folder it must come out like the session.
TEST_F(ReplayRunTest, AReplayProfilePressesWhatItsSessionPressedAtItsStepsWhateverTheGame) {
  const nlohmann::json recorded = Record(30);
  ASSERT_GT(recorded["sales"].get<int>(), 0);
  const std::string profile = " --bot replay:" + replay.string();
  ASSERT_EQ(Run("--headless --seed 4 --seconds 30" + profile + " --data-dir " + (folder / "again").string() +
                " --report " + replayed.string()),
            0)
      << Output();
  EXPECT_EQ(Report(replayed)["stateHash"], recorded["stateHash"]);
  // Leaving the key out also tells a reader of the report that this was a game of its own and not
  // a replay.
  EXPECT_FALSE(Report(replayed).contains("replay")) << "a profile compares no fingerprints";

  // A richer income and a faster stream: another game from the same presses, played to its end
  // and on, idle.
  const fs::path rich = Tuning("rich", {{"income", 5.5}, {"increaseSpawnSpeed", 25}});
  // 40 s are 2400 steps, while the recording's presses end at step 1800. The profile has to let
  // the game run on for the last 10 s.
  ASSERT_EQ(Run("--headless --seed 4 --seconds 40" + profile + " --tuning " + rich.string() + " --data-dir " +
                (folder / "rich").string() + " --report " + replayed.string()),
            0)
      << Output();
  const nlohmann::json tuned = Report(replayed);
  EXPECT_NE(tuned["stateHash"], recorded["stateHash"]);
  EXPECT_EQ(tuned["sales"], recorded["sales"]) << "its presses sold as often";
  // An income of 5.5 is about six times the 0.9 that the session was played with, so three times
  // the cash is a modest bar.
  EXPECT_GT(tuned["cashEarned"].get<double>(), 3 * recorded["cashEarned"].get<double>()) << "and for more";
  EXPECT_EQ(tuned["steps"], 2400);
  EXPECT_NE(Output().find("replay profile: its recording ends at step 1800 (30 s); it presses nothing more"),
            std::string::npos)
      << Output();

  // The presses are tied to step numbers, so another step length would shift them in time: step
  // 600 is 10 s at 1/60 s but 6 s at 0.01 s. The run is refused instead.
  EXPECT_EQ(Run("--headless --seconds 5 --fixed-step 0.01" + profile), 2);
  EXPECT_EQ(Output(), "ropefall: --bot 'replay:" + replay.string() +
                          "' was recorded at a step of 0.0166667 s and this run's is 0.01 s (--fixed-step)\n");
}

// Takes a session with a key sale and time away through the profile, records that run and replays
// the new recording. Steps played and steps spent away have to stay apart the whole way.
TEST_F(ReplayRunTest, AReplayProfilesRunIsRecordedAsItPlayed) {
  const nlohmann::json recorded = Record(30);
  // A window's session also holds sales by key and time away: a sale at 12 s, 601 steps away at 28 s.
  const fs::path window = WithWindowInputs({{720, program::InputKind::Sell, {}},
                                            {1680, program::InputKind::Away, {601.0f, 0.0f}}});
  const fs::path again = folder / "again.replay";
  const fs::path played = folder / "played.json";
  // 1799 steps of play: at eight or nine a frame the replay below ends in a frame's middle.
  ASSERT_EQ(Run("--headless --seed 4 --seconds 29.99 --bot replay:" + window.string() + " --data-dir " +
                (folder / "again").string() + " --record " + again.string() + " --report " + played.string()),
            0)
      << Output();
  // The sale added at step 720 comes on top of those the presses made.
  EXPECT_EQ(Report(played)["sales"], recorded["sales"].get<int>() + 1) << "the key's sale too";
  // 1799 steps played and 601 away make 2400, which is 40 s at 60 steps a second.
  EXPECT_NEAR(Report(played)["gameSeconds"].get<double>(), 2400 / 60.0, 1e-3) << "the play and the time away";
  // Its replay ends where it ended, the time away counted: after 1799 steps of its own, at step 2400.
  ASSERT_EQ(Run("--headless --replay " + again.string() + " --display-rate 7 --report " + replayed.string()), 0)
      << Output();
  EXPECT_EQ(Report(replayed)["stateHash"], Report(played)["stateHash"]);
  EXPECT_EQ(Report(replayed)["sales"], Report(played)["sales"]);
  // The report counts the steps the replay played itself, while the line below gives the position
  // in the session with the 601 steps away included.
  EXPECT_EQ(Report(replayed)["steps"], 1799);
  EXPECT_NE(Output().find("replay: the same game as its session to step 2400 ("), std::string::npos) << Output();
}

// A replay in a window does not close at its end, so the test has to end the program itself.
TEST_F(ReplayRunTest, AReplayInTheWindowEndsInItsSessionsStateAndHoldsItsPicture) {
  Record(3);
  program_testing::RunningProgram game({"--replay", replay.string()}, program_testing::WithOffscreenWindow);
  // The signal must wait for this line: sent earlier it would stop the replay before its end, and
  // the fingerprint would not be compared.
  ASSERT_TRUE(game.WaitFor("replay: at its end; the picture stays until the window is closed")) << game.Output();
  game.Signal(SIGTERM);
  // Finish gives -1 for a program killed by a signal, so 0 shows that SIGTERM led to an orderly
  // exit.
  EXPECT_EQ(game.Finish(), 0) << game.Output();
  // 3 s are shorter than the 5 s between checkpoints, so the one fingerprint is that of the end.
  EXPECT_NE(game.Output().find("replay: the same game as its session to step 180 (3 s; fingerprints compared: 1)"),
            std::string::npos)
      << game.Output();
}

TEST_F(ReplayRunTest, AScreenshotDrawsTheMomentAReplayStopsAt) {
  Record(12);
  const fs::path shot = folder / "moment.png";
  ASSERT_EQ(Run("--replay " + replay.string() + " --until 8 --screenshot " + shot.string(),
                "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "),
            0)
      << Output();
  const std::string png = ReadAll(shot);
  // The bytes up to index 23 are read below, so a shorter file has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  // A PNG holds its width at byte 16 and its height at byte 20, highest byte first. Each char
  // becomes unsigned before it is widened: 960 is 3 * 256 + 192, and 192 would turn negative where
  // char is signed.
  const auto big = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
           static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(big(16), 540u) << "the session's screen";
  EXPECT_EQ(big(20), 960u);
  // 8 s at 60 steps a second are step 480, well before the session's end at 720.
  EXPECT_NE(Output().find("screenshot " + shot.string() + " after 480 steps"), std::string::npos) << Output();

  // A session with time away (61 steps at 1 s, played by the replay profile): the moment at 3 s
  // of play is step 241, drawn after 180 steps of the replay's own.
  const fs::path away = WithWindowInputs({{60, program::InputKind::Away, {61.0f, 0.0f}}});
  // The 61 steps away are played through at step 60, on top of the 180 steps of the 3 s run, so
  // the new recording ends at step 241.
  const fs::path again = folder / "again.replay";
  ASSERT_EQ(Run("--headless --seconds 3 --bot replay:" + away.string() + " --data-dir " + (folder / "again").string() +
                " --record " + again.string()),
            0)
      << Output();
  // Without --until the picture shows the end of the replay.
  ASSERT_EQ(Run("--replay " + again.string() + " --screenshot " + shot.string(),
                "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "),
            0)
      << Output();
  // The two lines count differently, as in the test of the recorded profile run: 241 is the
  // position in the session, 180 the steps the replay played itself.
  EXPECT_NE(Output().find("replay: the same game as its session to step 241 ("), std::string::npos) << Output();
  EXPECT_NE(Output().find("screenshot " + shot.string() + " after 180 steps"), std::string::npos) << Output();
}

}  // namespace
}  // namespace program_testing
