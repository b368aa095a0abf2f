// The replay file and the recent sessions kept in the data folder.
#include "program/session/replay_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "program/session/session_files.h"
#include "support/temp_folder.h"

namespace program {
namespace {

// A replay with something in each part, for the round trip and as the base the other tests alter.
// The build must be this program's own, or DecodeReplay would refuse it. The quotes in the banner
// unit and the tuning would break an encoding that did not escape or measure its strings.
Replay SampleReplay() {
  Replay replay;
  replay.start.build = BuildId();
  replay.start.session = kBrowserSession;
  replay.start.seed = 7;
  replay.start.fixedStep = 1.0f / 144.0f;
  replay.start.headless = false;
  replay.start.sdk.ads.loadsFail = true;
  replay.start.sdk.ads.bannerUnit = "banner \"quoted\"";
  replay.start.tuning = "{\"spawn\": 4}";
  replay.start.save.ints = {{"Level", 3}, {"TotalCash", 12345}, {"BallMassId", 2}};
  replay.start.save.floats = {{"Income", 1.8f}};
  replay.start.checkpointEvery = 720;
  // The steps never go down, and two inputs may share one, as at step 3. The gaps run from 0 to
  // 99200 steps, so small and large differences are both written.
  replay.inputs = {
      {0, InputKind::Screen, {1080.0f, 1920.0f}},
      {3, InputKind::Press, {540.0f, 1056.25f}},        // on the quarter-pixel grid
      {3, InputKind::Press, {123.456f, -7.0f}},         // a bot's point, anywhere
      {9, InputKind::Press, {540.0f, 1056.25f}},        // pressed before: remembered
      {700, InputKind::Sell, {}},
      {720, InputKind::Press, {123.456f, -7.0f}},
      {800, InputKind::Away, {10800.0f, 0.0f}},         // three minutes away, played forward
      {100000, InputKind::Screen, {540.0f, 960.0f}},
  };
  // The long hashes need more than the 53 bits a double holds exactly, so a detour through a
  // floating-point number would show as a difference.
  replay.checkpoints = {{720, 0x0123456789ABCDEFull}, {1440, 42}};
  replay.end = {100001, 0xFEDCBA9876543210ull};
  return replay;
}

// Compares part by part, so a failure tells which part was lost.
void ExpectSame(const Replay& read, const Replay& written) {
  EXPECT_TRUE(read.start == written.start);
  EXPECT_EQ(read.inputs, written.inputs);
  EXPECT_EQ(read.checkpoints, written.checkpoints);
  EXPECT_EQ(read.end, written.end);
}

TEST(ReplayFile, EveryKindOfRecordReadsBackAsItWasWritten) {
  const Replay written = SampleReplay();
  const ReplayRead read = DecodeReplay(EncodeReplay(written), BuildId());
  ASSERT_TRUE(read.replay) << read.problem;
  ExpectSame(*read.replay, written);
}

// The taps are 12 steps apart, five a second at 60 steps a second, and go round three points.
// 18000 taps may take 36000 bytes, with 2000 more for the start, the end and the first use of each
// point.
TEST(ReplayFile, AnHourOfTapsAtAFewPointsTakesTwoBytesEach) {
  Replay replay = SampleReplay();
  replay.inputs.clear();
  replay.checkpoints.clear();
  const std::vector<glm::vec2> points = {{270.0f, 528.0f}, {90.5f, 80.25f}, {450.0f, 80.25f}};
  constexpr int kTaps = 5 * 3600;  // five a second
  for (int i = 0; i < kTaps; ++i)
    replay.inputs.push_back({static_cast<std::uint64_t>(i) * 12, InputKind::Press, points[static_cast<std::size_t>(i) % 3]});
  replay.end = {static_cast<std::uint64_t>(kTaps) * 12, 1};
  const std::string bytes = EncodeReplay(replay);
  EXPECT_LT(bytes.size(), static_cast<std::size_t>(kTaps) * 2 + 2000) << "the steps since the last and a remembered point";
  const ReplayRead read = DecodeReplay(bytes, BuildId());
  ASSERT_TRUE(read.replay) << read.problem;
  EXPECT_EQ(read.replay->inputs, replay.inputs);
}

// The damage gets the encoded sample and returns the bytes to decode. The problem is the start of
// the expected message. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct DamageCase {
  const char* name;
  std::function<std::string(std::string)> damage;
  std::string problem;
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedReplay : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedReplay, SaysWhatIsWrongInsteadOfPlaying) {
  const std::string bytes = GetParam().damage(EncodeReplay(SampleReplay()));
  const ReplayRead read = DecodeReplay(bytes, BuildId());
  EXPECT_FALSE(read.replay);
  // rfind from position 0 can match at the very start only, which makes this a test for a prefix.
  EXPECT_EQ(read.problem.rfind(GetParam().problem, 0), 0u) << read.problem;
}

// Encodes a new replay instead of patching bytes, so the file is sound and the build is the one
// thing wrong with it. The bytes passed in are ignored.
std::string FromAnotherBuild(std::string) {
  Replay other = SampleReplay();
  other.start.build = "0.0.9+0123456789abcdef";
  return EncodeReplay(other);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        DamageCase{"NotAReplay", [](std::string) { return std::string("{\"frames\": 3}"); }, "is not a ropefall replay"},
        DamageCase{"Empty", [](std::string) { return std::string(); }, "is not a ropefall replay"},
        DamageCase{"CutShort", [](std::string b) { return b.substr(0, b.size() / 2); }, "is damaged"},
        DamageCase{"ARecordChanged",
                   [](std::string b) {
                     // An exclusive or changes the byte whatever it held; writing a fixed value
                     // might not.
                     b[b.size() - 30] = static_cast<char>(b[b.size() - 30] ^ 0x10);
                     return b;
                   },
                   "is damaged"},
        DamageCase{"AnotherFormat",
                   [](std::string b) {
                     // This one byte is enough to get the answer about the format, and not the one
                     // about damage.
                     b[8] = 9;
                     return b;
                   },
                   "is a replay of another format"},
        DamageCase{"AnotherBuild", FromAnotherBuild, "was recorded by another build of ropefall (0.0.9+0123456789abcdef"}),
    [](const ::testing::TestParamInfo<DamageCase>& c) { return std::string(c.param.name); });

TEST(ReplayFile, AFolderOrAMissingFileIsSaidSo) {
  const test_support::TempFolder folder;
  EXPECT_EQ(ReadReplayFile(folder.Path(), BuildId()).problem, "is a folder, not a file");
  EXPECT_EQ(ReadReplayFile(folder.Path() / "none.replay", BuildId()).problem, "is missing");
}

TEST(SessionFiles, KeepTheNewestFewAndNumberTheNextPastThem) {
  const test_support::TempFolder data;
  const std::filesystem::path sessions = data.Path() / kSessionsFolder;
  std::filesystem::create_directories(sessions);
  // The numbers have gaps and pass from one digit to two. The next must be 14, one past the
  // highest, not 8 for the count or 5 for the first gap. In text order session-9 would come last
  // and be taken for the newest.
  for (int n : {3, 4, 9, 10, 11, 12, 13}) std::ofstream(sessions / ("session-" + std::to_string(n) + ".replay")) << n;
  std::ofstream(sessions / "notes.txt") << "mine";
  const SessionFiles files(data.Path());
  EXPECT_EQ(files.Current(), sessions / "session-14.replay");
  // Writing also clears up: of the eight sessions then present 3, 4 and 9 go and the newest five
  // stay. The player's own notes.txt is not touched.
  ASSERT_TRUE(files.Write("replay").empty());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(sessions)) left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "session-10.replay", "session-11.replay", "session-12.replay",
                                            "session-13.replay", "session-14.replay"}));
}

// The sessions folder does not exist yet here, and the name has to be found all the same.
TEST(SessionFiles, TheFirstSessionIsNumberOne) {
  const test_support::TempFolder data;
  EXPECT_EQ(SessionFiles(data.Path()).Current(), data.Path() / kSessionsFolder / "session-1.replay");
}

}  // namespace
}  // namespace program
