// The numbering a sweep's results rely on: configurations and runs in a fixed order, ranges as
// their values, shards that together hold every run once.
#include <gtest/gtest.h>

#include "lab/sweep.h"

namespace {

using Json = nlohmann::ordered_json;

// ParseSweep returns the problem as text, and an empty text means success. The check is an EXPECT
// because googletest's ASSERT macros only work in functions that return void; a failed parse
// therefore still hands back the sweep as it was left. The JSON type keeps keys in written order,
// which the numbering of tuned values relies on.
lab::Sweep Parsed(const char* text) {
  lab::Sweep sweep;
  EXPECT_EQ(lab::ParseSweep(Json::parse(text), sweep), "");
  return sweep;
}

TEST(Sweep, NumbersConfigurationsLengthsFirstThenProfilesThenTheLastValueFastest) {
  const lab::Sweep sweep = Parsed(R"({"seconds": [60, 600], "profiles": ["player", "casual"], "seeds": [7, 9],
      "tuning": {"income": {"from": 0.9, "to": 1.5, "step": 0.3}, "ropeCount": [3, 4]},
      "set": {"casual.breakMinSeconds": 60}})");
  // Two lengths, two profiles, three incomes and two rope counts make 24. The range includes its
  // end, so 0.9 to 1.5 by 0.3 gives three values. One profile takes 3 * 2 = 6 places, so casual
  // starts at 6, and the second length starts at 12.
  ASSERT_EQ(sweep.configurations.size(), 2u * 2u * 3u * 2u);
  EXPECT_EQ(sweep.configurations[0].Label(), "player income=0.9 ropeCount=3");
  EXPECT_EQ(sweep.configurations[1].Label(), "player income=0.9 ropeCount=4");
  EXPECT_EQ(sweep.configurations[2].Label(), "player income=1.2 ropeCount=3");
  EXPECT_EQ(sweep.configurations[5].Label(), "player income=1.5 ropeCount=4");
  EXPECT_EQ(sweep.configurations[6].Label(), "casual income=0.9 ropeCount=3");
  EXPECT_EQ(sweep.configurations[12].seconds, 600.0);
  // Values under "set" join the tuning of a configuration but stay out of its label, which names
  // only what varies.
  EXPECT_EQ(sweep.configurations[3].tuning.dump(), R"({"casual.breakMinSeconds":60,"income":1.2,"ropeCount":4})");
  // Seeds vary fastest of all: with two of them, run 5 belongs to configuration 5 / 2 = 2 and
  // takes the second seed, 9.
  ASSERT_EQ(sweep.runs.size(), 48u);
  EXPECT_EQ(sweep.runs[5].configuration, 2);
  EXPECT_EQ(sweep.runs[5].seed, 9u);
}

TEST(Sweep, RangesOfWholeNumbersStayWholeAndSeedsCanBeCounted) {
  const lab::Sweep sweep = Parsed(R"({"seconds": 60, "profiles": ["idle"], "seeds": {"from": 10, "count": 3},
      "tuning": {"ballCostMultiplier": {"from": 40, "to": 100, "step": 30}}})");
  ASSERT_EQ(sweep.configurations.size(), 3u);
  // The steps are 40, 70 and 100. The last must print as 100, not 100.0, so whole numbers may not
  // pass through a floating type on the way.
  EXPECT_EQ(sweep.configurations[2].swept.dump(), R"({"ballCostMultiplier":100})");
  EXPECT_EQ(sweep.seeds, (std::vector<std::uint32_t>{10, 11, 12}));
}

TEST(Sweep, ARecordedPlayerIsAProfileAndAReplayStartsEveryRun) {
  lab::Sweep sweep = Parsed(R"({"seconds": [120, 600], "profiles": ["engaged", {"replay": "alice.replay"}],
      "seeds": [1], "replay": "/sessions/bob.replay", "until": 90})");
  // Two lengths times two profiles; the recorded player is the second profile, so it comes at
  // index 1.
  ASSERT_EQ(sweep.configurations.size(), 4u);
  EXPECT_EQ(sweep.configurations[1].Label(), "replay:alice.replay");
  EXPECT_EQ(sweep.replay, "/sessions/bob.replay");
  EXPECT_EQ(sweep.until, 90.0);
  // The recording appears once although it plays in two configurations, and the replay that starts
  // every run is not listed here.
  EXPECT_EQ(sweep.ProfileReplays(), std::vector<std::string>{"alice.replay"});
  // The folder is filled in by hand because the sweep was parsed from text. A relative name is
  // joined to it, while an absolute path is returned unchanged.
  sweep.folder = "/lab/sweeps";
  EXPECT_EQ(sweep.Resolved("alice.replay"), "/lab/sweeps/alice.replay") << "named from the sweep's folder";
  EXPECT_EQ(sweep.Resolved(sweep.replay), "/sessions/bob.replay");

  // Each text breaks one rule, and the whole message has to match. In the last case the length of
  // 60 equals 'until', which leaves the profile no time to play, so equality is refused too. The
  // accepted sweep above, with 120 seconds and 'until' 90, leaves it 30.
  for (const auto& [text, problem] : std::vector<std::pair<const char*, std::string>>{
           {R"({"seconds": 60, "profiles": [{"replay": ""}], "seeds": [1]})",
            R"('profiles': {"replay":""} is not a profile name or {"replay": FILE})"},
           {R"({"seconds": 60, "profiles": [{"replay": "a", "until": 5}], "seeds": [1]})",
            R"('profiles': {"replay":"a","until":5} is not a profile name or {"replay": FILE})"},
           {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "until": 5})", "'until' is a moment of a replay: add 'replay'"},
           {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "replay": "a"})",
            "'replay' needs 'until', the game time each run plays on from"},
           {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "replay": 5, "until": 5})",
            "'replay': expected the path of a replay file"},
           {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "replay": "a", "until": -1})",
            "'until': expected a game time in seconds from 0 to 1000000000"},
           {R"({"seconds": [600, 60], "profiles": ["idle"], "seeds": [1], "replay": "a", "until": 60})",
            "'seconds' 60 ends before the profile plays: runs start from the replay at 'until' 60 and count their "
            "seconds from its start"}}) {
    // A new sweep for each case keeps values from an earlier refusal out of the next parse.
    lab::Sweep refused;
    EXPECT_EQ(lab::ParseSweep(Json::parse(text), refused), problem) << text;
  }
}

TEST(Sweep, LengthsByProfileAndDisplayRatesAreConfigurationsToo) {
  const lab::Sweep sweep = Parsed(R"({"seconds": {"engaged": [600, 3600], "idle": 60}, "profiles": ["engaged", "idle"],
      "displayRates": [30, 120], "seeds": [1], "tuning": {"ropeCount": [3, 4]}})");
  // Engaged has two lengths and idle one, so three pairs times two rates times two rope counts
  // make 12. When lengths are given by profile, all lengths of one profile come before the next
  // profile: engaged at 600 seconds takes 0 to 3, at 3600 seconds 4 to 7, and idle 8 to 11. The
  // rate changes more slowly than the tuned values.
  ASSERT_EQ(sweep.configurations.size(), 3u * 2u * 2u);
  EXPECT_TRUE(sweep.namesDisplayRates);
  EXPECT_EQ(sweep.configurations[0].Label(), "engaged 30 Hz ropeCount=3");
  EXPECT_EQ(sweep.configurations[0].seconds, 600.0);
  EXPECT_EQ(sweep.configurations[3].Label(), "engaged 120 Hz ropeCount=4");
  EXPECT_EQ(sweep.configurations[4].seconds, 3600.0);
  EXPECT_EQ(sweep.configurations[8].Label(), "idle 30 Hz ropeCount=3");
  EXPECT_EQ(sweep.configurations[8].seconds, 60.0);
  EXPECT_EQ(sweep.configurations[11].displayRate, 120.0);

  struct Refused {
    const char* sweep;
    const char* line;
  };
  const Refused refused[] = {
      {R"({"seconds": {"engaged": 60}, "profiles": ["engaged", "idle"], "seeds": [1]})", "'seconds': no length for the profile 'idle'"},
      {R"({"seconds": {"engaged": 60, "player": 60}, "profiles": ["engaged"], "seeds": [1]})",
       "'seconds' 'player': not one of the sweep's profiles"},
      {R"({"seconds": {"engaged": -1}, "profiles": ["engaged"], "seeds": [1]})", "'seconds' 'engaged': expected a number"},
      {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "displayRates": [60, 0.5]})",
       "'displayRates': 0.5 is not a rate (frames a second from 1 to 1000)"},
      {R"({"seconds": 60, "profiles": ["idle"], "seeds": [1], "displayRates": [60, 60]})", "'displayRates': 60 is listed twice"},
  };
  for (const Refused& r : refused) {
    lab::Sweep ignored;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix, and
    // the message may go on after the expected line.
    EXPECT_EQ(lab::ParseSweep(Json::parse(r.sweep), ignored).rfind(r.line, 0), 0u) << r.sweep;
  }
  // A sweep that names no rate plays without one.
  EXPECT_FALSE(Parsed(R"({"seconds": 60, "profiles": ["idle"], "seeds": [1]})").namesDisplayRates);
}

// Shard indices start at 1. Counting the holders of each run catches both a run that no shard
// plays and one that two shards play, also when 50 does not divide evenly, as with 3 or 7 shards.
TEST(Sweep, ShardsHoldEveryRunOnce) {
  for (int count : {1, 2, 3, 7}) {
    for (int run = 0; run < 50; ++run) {
      int holders = 0;
      for (int index = 1; index <= count; ++index) holders += lab::Shard{index, count}.Holds(run) ? 1 : 0;
      EXPECT_EQ(holders, 1) << "run " << run << " of " << count << " shards";
    }
  }
  lab::Shard shard;
  EXPECT_EQ(lab::ParseShard("2/3", shard), "");
  EXPECT_EQ(shard.Text(), "2/3");
  // Refused are an index of 0, an index above the count, a missing slash, a count of 0, text that
  // is not a number and a negative index.
  for (const char* wrong : {"0/3", "4/3", "3", "1/0", "a/b", "-1/2"}) EXPECT_NE(lab::ParseShard(wrong, shard), "") << wrong;
}

}  // namespace
