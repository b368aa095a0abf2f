// The tuning file, the event stream and the player profiles, through the real program.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/ad_interstitial.h"
#include "support/build_limits.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PlayRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ROPEFALL_NEEDS_PROCESSES(); }

  // Exit status of the program with these arguments; its output goes to a file in the folder.
  // `environment`: "NAME=value " settings.
  int Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + "timeout 300 " + std::string(ROPEFALL_BINARY) + " " + arguments +
                                " > " + (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(folder / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Tuning(const std::string& name, const json& values) const {
    const fs::path path = folder / (name + ".json");
    std::ofstream(path) << values.dump();
    return " --tuning " + path.string();
  }
  // A headless run of a profile with its events and report in the folder (named `name`).
  void Play(const std::string& name, const std::string& arguments) {
    ASSERT_EQ(Run("--headless --data-dir " + (folder / (name + "-data")).string() + " --events " +
                  (folder / (name + ".jsonl")).string() + " --report " + (folder / (name + ".json")).string() + " " +
                  arguments),
              0)
        << Output();
  }
  std::vector<json> Events(const std::string& name) const {
    std::vector<json> events;
    for (const std::string& line : test_support::TempFolder::ReadLines(folder / (name + ".jsonl")))
      events.push_back(json::parse(line));
    return events;
  }
  json Report(const std::string& name) const {
    std::ifstream in(folder / (name + ".json"));
    return json::parse(in);
  }
  static std::vector<json> Named(const std::vector<json>& events, const std::string& event) {
    std::vector<json> found;
    for (const json& e : events)
      if (e["event"] == event) found.push_back(e);
    return found;
  }

  test_support::TempFolder temp;
  fs::path folder = temp.Path();
};

TEST_F(PlayRecordTest, ATuningFileOfDefaultsPlaysTheSameGameAsNone) {
  const json defaults = {{"income", 0.9},
                         {"ballCostMultiplier", 820},
                         {"defaultSpawnSpeed", 4},
                         {"ropeThickerBy", {1, 1.15, 1.3}},
                         {"warningRimColor", {1, 0.12, 0.08, 1}},
                         {"ballCountIncreaseValues", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                         {"player.tapEverySeconds", 0.2}};
  Play("none", "--bot player --seconds 40 --seed 2");
  Play("defaults", "--bot player --seconds 40 --seed 2" + Tuning("defaults", defaults));
  EXPECT_GT(Report("none")["sales"].get<int>(), 0);
  EXPECT_EQ(Report("defaults")["stateHash"], Report("none")["stateHash"]);
}

TEST_F(PlayRecordTest, TunedPricesAndIncomeAreWhatTheSalesAndPurchasesPay) {
  Play("tuned", "--bot player --seconds 40 --seed 2" + Tuning("tuned", {{"ballCostMultiplier", 1}, {"income", 5.5}}));
  const std::vector<json> events = Events("tuned");
  const std::vector<json> sales = Named(events, "sale");
  ASSERT_FALSE(sales.empty());
  // Each ball of the first kind pays the whole income, 5, and its own value, 1.
  EXPECT_EQ(sales.front()["paid"], 6 * sales.front()["balls"].get<int>());
  const std::vector<json> purchases = Named(events, "purchase");
  ASSERT_FALSE(purchases.empty());
  const auto firstBall = std::find_if(purchases.begin(), purchases.end(), [](const json& p) { return p["item"] == "ball"; });
  ASSERT_NE(firstBall, purchases.end());
  EXPECT_EQ((*firstBall)["kind"], 1);
  EXPECT_EQ((*firstBall)["price"], 4);  // (0 + 2)^2 x 1
}

// A window (on SDL's offscreen driver, so no display is needed) records the one session it plays,
// from its start to its end in play time.
TEST_F(PlayRecordTest, AWindowRecordsItsSessionsEvents) {
  const std::string offscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  ASSERT_EQ(Run("--seconds 2 --seed 5 --data-dir " + (folder / "data").string() + " --events " +
                    (folder / "window.jsonl").string(),
                offscreen),
            0)
      << Output();
  const std::vector<json> events = Events("window");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front()["event"], "sessionStart");
  EXPECT_EQ(events.front()["seed"], 5);
  EXPECT_EQ(events.front()["t"], 0.0);
  EXPECT_EQ(events.back()["event"], "sessionEnd");
  // The window played 2 s of game time by its own steps, whatever its frames took.
  EXPECT_NEAR(events.back()["game"].get<double>(), 2.0, 1e-4);
  EXPECT_EQ(Named(events, "shade").size(), 2u) << "the first rope shades seen, from the window's own game";
}

TEST_F(PlayRecordTest, PrintTuningShowsTheValuesInForceBesideTheirDefaults) {
  ASSERT_EQ(Run("--print-tuning" + Tuning("t", {{"income", 5.5}, {"casual.sessionMinSeconds", 30}})), 0) << Output();
  const std::string out = Output();
  EXPECT_NE(out.find("  income "), std::string::npos) << out;
  EXPECT_NE(out.find("5.5 (default 0.9)"), std::string::npos) << out;
  EXPECT_NE(out.find("  ballCostMultiplier           int       820 "), std::string::npos) << out;
  // The profiles' table: a column for each profile, casual's session start changed.
  EXPECT_NE(out.find("  sessionMinSeconds           float  0     0       0       30      0 "), std::string::npos) << out;
}

// A tuning file the program cannot use: one line saying why, status 2, and no game played.
struct RefusedTuningCase {
  const char* name;
  std::string text;
  std::string line;
  friend void PrintTo(const RefusedTuningCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedTuning : public PlayRecordTest, public ::testing::WithParamInterface<RefusedTuningCase> {};

TEST_P(RefusedTuning, GivesOneClearLineAndStatusTwo) {
  const fs::path file = folder / "tuning.json";
  std::ofstream(file) << GetParam().text;
  EXPECT_EQ(Run("--headless --seconds 1 --data-dir " + (folder / "data").string() + " --tuning " + file.string()), 2);
  EXPECT_EQ(Output(), "ropefall: --tuning '" + file.string() + "' " + GetParam().line + "\n");
  EXPECT_FALSE(fs::exists(folder / "data"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTuning,
    ::testing::Values(
        RefusedTuningCase{"UnknownName", R"({"incom": 1})", "unknown value 'incom' (ropefall --print-tuning lists them)"},
        RefusedTuningCase{"TextForANumber", R"({"income": "lots"})", "'income' takes a number (float), not \"lots\""},
        RefusedTuningCase{"FractionForAWholeNumber", R"({"ropeCount": 2.5})", "'ropeCount' takes a whole number (int), not 2.5"},
        RefusedTuningCase{"OutOfRange", R"({"defaultSpawnSpeed": 0})", "'defaultSpawnSpeed' 0 is out of its range 1 to 120"},
        RefusedTuningCase{"HugeWholeNumber", R"({"ballCostMultiplier": 18446744073709551615})",
                          "'ballCostMultiplier' 18446744073709551615 is out of its range 0 to 5000000"},
        RefusedTuningCase{"ShortList", R"({"ballCountIncreaseValues": [1, 2]})",
                          "'ballCountIncreaseValues' takes a list of 20 numbers, not [1,2]"},
        RefusedTuningCase{"ColourChannelAboveOne", R"({"greyColor": [0.5, 0.5, 2, 1]})",
                          "'greyColor' item 2 2 is out of its range 0 to 1"},
        RefusedTuningCase{"UnknownProfile", R"({"expert.tapEverySeconds": 0.1})",
                          "unknown profile 'expert' in 'expert.tapEverySeconds'"},
        RefusedTuningCase{"ProfileSettingOutOfRange", R"({"casual.sellsAtCap": 2})",
                          "'casual.sellsAtCap' 2 is out of its range 0 to 1"},
        RefusedTuningCase{"NotAnObject", R"([1, 2])", "a tuning is a JSON object of values by name, not array"},
        RefusedTuningCase{"NotJson", R"({"income": )",
                          "is not JSON: parse error at line 1, column 12: syntax error while parsing value - unexpected "
                          "end of input; expected '[', '{', or a literal"}),
    test_support::CaseName());

TEST_F(PlayRecordTest, TheEventStreamAgreesWithTheReport) {
  Play("player", "--bot player --seconds 120 --seed 2");
  const std::vector<json> events = Events("player");
  const json report = Report("player");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front()["event"], "sessionStart");
  EXPECT_EQ(events.back()["event"], "sessionEnd");
  EXPECT_NEAR(events.back()["t"].get<double>(), report["simulatedSeconds"].get<double>(), 1e-6);
  for (std::size_t i = 1; i < events.size(); ++i) EXPECT_GE(events[i]["t"], events[i - 1]["t"]);

  const std::vector<json> tears = Named(events, "tear");
  ASSERT_EQ(tears.size(), report["ropesCut"].get<std::size_t>());
  // The report keeps the last tears; cutRopeIdsFrom counts the ones before them.
  const std::size_t from = report["cutRopeIdsFrom"].get<std::size_t>();
  ASSERT_EQ(from + report["cutRopeIds"].size(), tears.size());
  ASSERT_EQ(report["cutSeconds"].size(), report["cutRopeIds"].size());
  for (std::size_t i = 0; i < report["cutRopeIds"].size(); ++i) {
    EXPECT_EQ(tears[from + i]["rope"], report["cutRopeIds"][i]);
    EXPECT_DOUBLE_EQ(tears[from + i]["game"].get<double>(), report["cutSeconds"][i].get<double>());
  }
  EXPECT_EQ(Named(events, "sale").size(), report["sales"].get<std::size_t>());
  const std::vector<json> shown = Named(events, "adShown");
  ASSERT_EQ(shown.size(), report["interstitials"].get<std::size_t>());
  ASSERT_GT(shown.size(), 0u);
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_DOUBLE_EQ(shown[i]["game"].get<double>(), report["interstitialGameTimes"][i].get<double>());
  // The headless ad closes itself after 3 s of play, in which game time stands still.
  const std::vector<json> closed = Named(events, "adClosed");
  ASSERT_EQ(closed.size(), shown.size());
  EXPECT_NEAR(closed[0]["t"].get<double>() - shown[0]["t"].get<double>(), 3.0, 0.05);
  EXPECT_NEAR(closed[0]["game"].get<double>(), shown[0]["game"].get<double>(), 0.05);
  // Cash follows the sales and purchases, and ends as the report says.
  long long cash = 0;
  for (const json& e : events) {
    if (e["event"] == "sale") cash += e["paid"].get<long long>();
    if (e["event"] == "purchase") cash -= e["price"].get<long long>();
    if (e.contains("cash")) {
      EXPECT_EQ(e["cash"].get<long long>(), cash) << e.dump();
    }
  }
  EXPECT_EQ(cash, report["cash"].get<long long>());
  // The player sells at the ball cap: every cap is followed by a sale within a press or two.
  const std::vector<json> caps = Named(events, "cap");
  ASSERT_GT(caps.size(), 0u);
  for (const json& cap : caps) {
    const auto sale = std::find_if(events.begin(), events.end(), [&](const json& e) {
      return e["event"] == "sale" && e["t"].get<double>() >= cap["t"].get<double>();
    });
    ASSERT_NE(sale, events.end()) << cap.dump();
    EXPECT_LE((*sale)["t"].get<double>() - cap["t"].get<double>(), 0.6) << cap.dump();
  }
  EXPECT_GT(Named(events, "record").size(), 0u);
  EXPECT_GT(Named(events, "shade").size(), 0u);
}

TEST_F(PlayRecordTest, EveryPressComesItsReactionDelayAfterItsReason) {
  Play("engaged", "--bot engaged --seconds 200 --seed 1" +
                      Tuning("slow", {{"engaged.reactionMinSeconds", 2}, {"engaged.reactionMaxSeconds", 2}}));
  const std::vector<json> events = Events("engaged");
  int sales = 0;
  // NaN: no cap since the last sale (a plain double, as the thread sanitizer build's GCC takes an
  // optional read after an ASSERT for one read uninitialised).
  double capAt = std::nan("");
  double income = 0.9;
  for (const json& e : events) {
    if (e["event"] == "cap") capAt = e["t"].get<double>();
    if (e["event"] == "sale") {
      ASSERT_FALSE(std::isnan(capAt)) << "engaged sells at the cap only";
      const double after = e["t"].get<double>() - capAt;
      EXPECT_GE(after, 2.0) << e.dump();
      EXPECT_LE(after, 4.5) << e.dump();  // a purchase's press may be under way first
      capAt = std::nan("");
      ++sales;
    }
    // Engaged skips an income upgrade that leaves the whole income a ball pays.
    if (e["event"] == "purchase" && e["item"] == "income") {
      EXPECT_GT(std::floor(e["income"].get<double>()), std::floor(income)) << e.dump();
      income = e["income"].get<double>();
    }
  }
  EXPECT_GE(sales, 3);
}

TEST_F(PlayRecordTest, CasualSessionsEachStartTheGameAgainFromItsSave) {
  // Long enough that every session sells past the interstitial's cooldown, the unsold pile it
  // starts with sold early or not.
  Play("casual", "--bot casual --seconds 520 --seed 1" +
                     Tuning("sessions", {{"casual.sessionMinSeconds", 130}, {"casual.sessionMaxSeconds", 130}}));
  const std::vector<json> events = Events("casual");
  const json report = Report("casual");
  EXPECT_EQ(report["sessions"], 4);
  const std::vector<json> starts = Named(events, "sessionStart");
  ASSERT_EQ(starts.size(), 4u);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i]["session"], i);
    EXPECT_NEAR(starts[i]["t"].get<double>(), 130.0 * static_cast<double>(i), 1e-3);
    EXPECT_EQ(starts[i]["game"], 0.0);  // a new engine's clock
    if (i > 0) {
      EXPECT_GE(starts[i]["breakSeconds"].get<double>(), 900.0);
    }
  }
  // The save carries the cash and the play's level from session to session, and every session
  // has its interstitial: the advertising service is made anew with each start, so a session's
  // first sale past the cooldown shows one, and so does every later sale a cooldown after it.
  const double cooldown = static_cast<double>(AdInterstitial::interCooldown);
  long long cash = 0;
  std::vector<int> adsBySession(starts.size(), 0);
  int session = 0;
  int sales = 0;
  double lastAd = 0.0;  // game time of the session's start or its last interstitial
  bool adDue = false;   // the sale just made is one that shows an interstitial
  for (const json& e : events) {
    if (e["event"] == "sessionStart") {
      session = e["session"];
      lastAd = 0.0;
    }
    if (e["event"] == "adShown") {
      EXPECT_TRUE(adDue) << "an interstitial at no sale past the cooldown: " << e.dump();
      ++adsBySession[static_cast<std::size_t>(session)];
      lastAd = e["game"].get<double>();
      adDue = false;
      continue;
    }
    EXPECT_FALSE(adDue) << "a sale past the cooldown with no interstitial";
    adDue = false;
    if (e["event"] == "sale") {
      cash += e["paid"].get<long long>();
      ++sales;
      adDue = e["game"].get<double>() - lastAd >= cooldown;
    }
    if (e["event"] == "purchase") cash -= e["price"].get<long long>();
    if (e.contains("cash")) {
      EXPECT_EQ(e["cash"].get<long long>(), cash) << e.dump();
    }
  }
  for (std::size_t i = 0; i < adsBySession.size(); ++i) EXPECT_GE(adsBySession[i], 1) << "session " << i;
  EXPECT_EQ(report["level"], 1 + sales);
}

// A session restarted inside the process is a new launch of the game on its save: here the
// first session ends with an interstitial on the screen, and the second plays as the program
// started afresh on the same save with that session's seed does, event for event.
TEST_F(PlayRecordTest, ASessionRestartedInTheProcessPlaysAsAFreshLaunchFromTheSave) {
  const std::string sessions =
      Tuning("sessions", {{"casual.sessionMinSeconds", 70}, {"casual.sessionMaxSeconds", 70}});
  Play("inside", "--bot casual --seconds 140 --seed 1" + sessions);
  const std::vector<json> inside = Events("inside");
  const auto second = std::find_if(inside.begin(), inside.end(),
                                   [](const json& e) { return e["event"] == "sessionStart" && e["session"] == 1; });
  ASSERT_NE(second, inside.end());
  ASSERT_EQ((*std::prev(second))["event"], "sessionEnd");
  ASSERT_EQ((*std::prev(second, 2))["event"], "adShown") << "the first session should end under an ad";

  const std::string fresh = " --headless --bot casual --seconds 70 --data-dir " + (folder / "fresh-data").string() + sessions;
  ASSERT_EQ(Run(fresh + " --seed 1"), 0) << Output();
  Play("fresh", "--bot casual --seconds 70 --seed " + std::to_string((*second)["seed"].get<std::uint32_t>()) + sessions);
  EXPECT_EQ(Report("fresh")["stateHash"], Report("inside")["stateHash"]);
  const auto Comparable = [](json e) {
    for (const char* key : {"t", "session", "seed", "breakSeconds"}) e.erase(key);
    return e;
  };
  const std::vector<json> launched = Events("fresh");
  ASSERT_EQ(static_cast<std::size_t>(inside.end() - second), launched.size());
  for (std::size_t i = 0; i < launched.size(); ++i) EXPECT_EQ(Comparable(second[static_cast<long>(i)]), Comparable(launched[i]));
}

}  // namespace
