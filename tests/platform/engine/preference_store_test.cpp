/*
 * Saves, damages and reloads a preference file and checks what PreferenceStore makes of it. The
 * store loads when constructed and writes on Flush, so a case typically prepares the folder,
 * builds a store, reads its values and the log, then builds another store on the same folder to
 * see what reached the disk. Three kinds of file take part: the main save, the last good copy
 * beside it and the numbered originals of damaged saves. The log counts as a result too: a sound
 * save loads in silence and a damaged one gives one warning. The key rules passed to the store
 * decide which values are sound.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <map>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/preference_text.h"
#include "support/build_limits.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A kind id that indexes lists of five, a float with no range of its own and one with a range,
// and an amount.
const StoredKeyRules kRules = {StoredKeyRule::Int("Kind", 0, 4), StoredKeyRule::Float("Speed"),
                               StoredKeyRule::Int("Level", 1), StoredKeyRule::Float("Share", 0.0f, 1.0f),
                               StoredKeyRule::Amount("Savings")};

// A save with a checksum that matches, as the game writes it, holding these ints.
std::string ChecksummedSave(std::map<std::string, std::int32_t, std::less<>> ints) {
  // The writer is given no key rules, so values that a store would refuse, such as Kind 7, still
  // get a file whose checksum fits. Damage of that sort can only be found by the rules.
  StoredValues values;
  values.ints = std::move(ints);
  return WritePreferenceText(values);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path Main() const { return folder / PreferenceStore::kFileName; }
  void WriteMain(const std::string& text) {
    // A case may write its save before any store has made the folder.
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a store opens it. Binary mode keeps NUL and control bytes as they are.
    std::ofstream(Main(), std::ios::trunc | std::ios::binary) << text;
  }
  std::vector<std::string> Warnings() const { return log.Texts(LogLevel::Warning); }

  // Must stay declared before `folder`, whose initialiser reads its path.
  test_support::TempFolder temp;
  fs::path folder = temp.Path() / "prefs";  // made by the store
  LogCapture log;
};

TEST_F(PreferenceStoreTest, KeepsKindsAndReadsMissingAsZero) {
  PreferenceStore store(folder, kRules);
  store.SetInt("Level", 7);
  // Income has no rule in kRules; such a key is still stored, under the kind it was written with.
  store.SetFloat("Income", 1.2f);
  EXPECT_EQ(store.GetInt("Missing"), 0);
  EXPECT_FLOAT_EQ(store.GetFloat("Missing"), 0.0f);
  EXPECT_FALSE(store.HasKey("Missing"));
  ASSERT_TRUE(store.Flush());
  PreferenceStore reloaded(folder, kRules);
  EXPECT_EQ(reloaded.GetInt("Level"), 7);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("Income"), 1.2f);
  EXPECT_EQ(reloaded.GetInt("Income"), 0) << "a float key is not read as an integer";
  EXPECT_TRUE(log.Lines().empty());
}

// A key held under both kinds counts as damage at load (the BothKinds case below), so a change of
// kind has to remove the old entry. Both directions are tried, and whole maps are compared because
// a lookup of the new kind alone would not show a leftover.
TEST_F(PreferenceStoreTest, AWriteOfTheOtherKindReplacesTheKey) {
  PreferenceStore store(folder, {});
  store.SetFloat("AsInt", 1.5f);
  store.SetInt("AsInt", 2);
  store.SetInt("AsFloat", 3);
  store.SetFloat("AsFloat", 0.25f);
  ASSERT_TRUE(store.Flush());
  PreferenceStore reloaded(folder, {});
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  EXPECT_EQ(reloaded.Values().ints, (decltype(StoredValues::ints){{"AsInt", 2}}));
  EXPECT_EQ(reloaded.Values().floats, (decltype(StoredValues::floats){{"AsFloat", 0.25f}}));
}

TEST_F(PreferenceStoreTest, CountsOnlyTheFlushesThatWrite) {
  PreferenceStore store(folder, kRules);
  store.SetInt("Level", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.WriteCount(), 1u);
  // Flush returns true here without writing: the result says that the disk is up to date, not that
  // a write took place.
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.WriteCount(), 1u) << "nothing changed, nothing written";
  store.SetInt("Level", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.WriteCount(), 2u);
}

// Games before the checksum stored an amount past the 32-bit maximum wrapped round below 0.
TEST_F(PreferenceStoreTest, AWrappedAmountFromBeforeTheChecksumIsReadAsTheMaximumItStoodFor) {
  // The file has no checksum, which is what permits the repair: in a checksummed save a negative
  // Savings is dropped as out of range (NegativeAmountWithAChecksum below). As an example,
  // 4294967276 cut to 32 bits is -20; since the real amount does not fit, the key gets the largest
  // value that does.
  WriteMain(R"({"version": 1, "ints": {"Level": 4, "Savings": -20}, "floats": {}})");
  PreferenceStore store(folder, kRules);
  EXPECT_EQ(store.GetInt("Savings"), INT32_MAX);
  EXPECT_EQ(store.GetInt("Level"), 4);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("\"Savings\" -20 is an amount past 2147483647 that wrapped round below 0"),
            std::string::npos)
      << Warnings()[0];
  EXPECT_FALSE(fs::exists(folder / "prefs.json.damaged-1")) << "the game wrote it so: not damage";
  ASSERT_TRUE(store.Flush());
  // The capture still holds the warning of the first load; without this the silence of the second
  // could not be checked.
  log.Clear();
  // The flush stored the repaired value, so this load finds a sound file and has nothing to
  // report.
  EXPECT_EQ(PreferenceStore(folder, kRules).GetInt("Savings"), INT32_MAX);
  EXPECT_TRUE(log.Lines().empty());
}

// When the checksum shows the file damaged, none of its values can be trusted: a sound last good
// copy beside it wins. Damage the checksum does not see (a value out of range in a file the game
// wrote) keeps the file's other values.
struct BackupCase {
  const char* name;
  std::string damaged;
  bool backupWins;
  friend void PrintTo(const BackupCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedSaveBesideAGoodCopy : public PreferenceStoreTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(DamagedSaveBesideAGoodCopy, TakesTheCopyWhenTheChecksumShowsTheDamage) {
  {
    // It takes two flushes to get a copy: the first finds no earlier save to keep, the second
    // keeps the one with Level 3. The block ends this store before the file is damaged.
    PreferenceStore store(folder, kRules);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Flush());
    store.SetInt("Level", 4);
    ASSERT_TRUE(store.Flush());  // prefs.json.bak now holds Level 3
  }
  WriteMain(GetParam().damaged);
  PreferenceStore store(folder, kRules);
  // Each damaged text says Level 999 and the copy says 3, so the value tells which file was used.
  EXPECT_EQ(store.GetInt("Level"), GetParam().backupWins ? 3 : 999);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find(GetParam().backupWins ? "; using the last good copy" : "; using what is sound in it"),
            std::string::npos)
      << Warnings()[0];
  // The original is kept in both outcomes, even when its sound values were loaded.
  EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged-1"));
}

// Level 999 is allowed by its rule, so it is not itself the damage. In the first three cases the
// checksum is wrong, of the wrong type or under another name, and the copy wins. In the last the
// checksum fits and only Kind 7 breaks a rule, so the file keeps its Level.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveBesideAGoodCopy,
    ::testing::Values(
        BackupCase{"ChecksumDoesNotMatch",
                   R"({"checksum": "fnv1a64:0000000000000000", "version": 1, "ints": {"Level": 999}, "floats": {}})", true},
        BackupCase{"ChecksumIsANumber", R"({"checksum": 5, "version": 1, "ints": {"Level": 999}, "floats": {}})", true},
        BackupCase{"ChecksumRenamed",
                   R"({"check": "fnv1a64:0000000000000000", "version": 1, "ints": {"Level": 999}, "floats": {}})", true},
        BackupCase{"ValueOutOfRangeTheChecksumVouchesFor", ChecksummedSave({{"Level", 999}, {"Kind", 7}}), false}),
    test_support::CaseName());

// A write stopped half way (a kill) leaves its temporary behind, and anything may stand where
// older games kept theirs: neither blocks a save.
TEST_F(PreferenceStoreTest, NothingWhereATemporaryBelongsBlocksASave) {
  // Folders, not files: opening these names for writing would fail, so the flushes below pass only
  // if the store does not depend on them.
  fs::create_directories(folder / "prefs.json.tmp");
  fs::create_directories(folder / "prefs.json.bak.tmp");
  std::ofstream(folder / "prefs.json.tmp-Ab12Cd") << "half a write";
  PreferenceStore store(folder, kRules);
  EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp-Ab12Cd")) << "a left temporary is cleared at load";
  // Two rounds, because the second flush also has to make the backup: it runs into both kinds of
  // temporary, that of the save and that of the copy.
  for (int level = 2; level <= 3; ++level) {
    store.SetInt("Level", level);
    ASSERT_TRUE(store.Flush()) << level;
  }
  EXPECT_EQ(PreferenceStore(folder, kRules).GetInt("Level"), 3);
  EXPECT_EQ(ReadAll(folder / "prefs.json.bak").find("\"Level\": 2") != std::string::npos, true);
  // The trailing hyphen in the prefix leaves out the prefs.json.tmp folder made above, which may
  // stay.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.tmp-")) << entry.path();
}

// TotalCash has no Amount rule, so its -20 is an ordinary value and stays, unlike the Savings of
// the wrapped amount case.
TEST_F(PreferenceStoreTest, FilesWrittenBeforeTheChecksumStillLoadWithoutAWord) {
  WriteMain(R"({"version": 1, "ints": {"Level": 4, "TotalCash": -20}, "floats": {"Speed": 7.0}})");
  PreferenceStore store(folder, kRules);
  EXPECT_EQ(store.GetInt("Level"), 4);
  EXPECT_EQ(store.GetInt("TotalCash"), -20);
  EXPECT_FLOAT_EQ(store.GetFloat("Speed"), 7.0f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, WrittenFilesKeepTheLayoutThatOlderGamesRead) {
  PreferenceStore store(folder, kRules);
  store.SetInt("Level", 3);
  store.SetFloat("Speed", 0.2f);
  ASSERT_TRUE(store.Flush());
  // Parsed with the JSON library directly rather than through a store, so a change made to the
  // writer and the reader alike would still be noticed.
  const nlohmann::json root = nlohmann::json::parse(ReadAll(Main()));
  EXPECT_EQ(root["version"], 1);
  EXPECT_EQ(root["ints"], nlohmann::json({{"Level", 3}}));
  // The number must be written as a float and must give back exactly the same 32-bit value, hence
  // the comparison without tolerance.
  ASSERT_TRUE(root["floats"]["Speed"].is_number_float());
  EXPECT_EQ(root["floats"]["Speed"].get<float>(), 0.2f);
}

// One damaged save: what it holds, what loads from it and the one line that says why.
struct DamageCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::optional<double>>> expected;  // key: value, or absent
  const char* reported;  // part of the warning
  const char* keptAs;    // the name the original is kept under
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedSaveTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Follows one damaged file through its whole course: load, report, kept original, rewrite, second
// load. No good copy exists here, so the values can only come from the damaged file itself.
TEST_P(DamagedSaveTest, IsReportedOnceKeptAsideAndLoadsOnlySoundValues) {
  const DamageCase& c = GetParam();
  WriteMain(c.text);
  PreferenceStore store(folder, kRules);
  // An absent value means that the key must be gone. Otherwise the map that holds the key picks
  // the getter, since reading a key as the other kind gives 0.
  for (const auto& [key, value] : c.expected) {
    SCOPED_TRACE(key);
    if (!value) {
      EXPECT_FALSE(store.HasKey(key));
    } else if (store.Values().ints.contains(key)) {
      // Compared as doubles, which hold every 32-bit integer exactly.
      EXPECT_EQ(store.GetInt(key), *value);
    } else {
      EXPECT_FLOAT_EQ(store.GetFloat(key), static_cast<float>(*value));
    }
  }
  // One line even when several values are bad, as in FloatBeyondTheFloatRange, where two keys are
  // dropped.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find(c.reported), std::string::npos) << Warnings()[0];
  EXPECT_NE(Warnings()[0].find(std::string("kept aside as ") + c.keptAs), std::string::npos) << Warnings()[0];
  EXPECT_EQ(ReadAll(folder / c.keptAs), c.text);

  // The next write replaces it with a sound file and leaves the kept copy alone.
  ASSERT_TRUE(store.Flush());
  log.Clear();
  PreferenceStore reloaded(folder, kRules);
  // No key was set since the damaged load, so a silent reload shows that loading damage is enough
  // to make the next Flush write.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(reloaded.Values(), store.Values());
  EXPECT_EQ(ReadAll(folder / c.keptAs), c.text);
}

// Closes the "ints" object that a case has opened and adds a sound Level and Speed, so the case
// can also show that the neighbours of a bad value survive.
const std::string kIntsTail = R"(, "Level": 3}, "floats": {"Speed": 2.5}})";

// Many numbers sit just past a limit: 18446744073709551615 would become -1 if cut to 32 bits,
// -2147483649 is one below the 32-bit minimum, 1e39 fits a double but not a float, and Kind 5 is
// one above its range. A duplicate key is dropped altogether, as neither value can be preferred.
// The checksum cases load their values, Level 999 included, because no copy lies beside the file;
// DamagedSaveBesideAGoodCopy covers the same damage with one. A newer format is kept under a name
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        DamageCase{"WholeNumberThatWouldWrap",
                   R"({"version": 1, "ints": {"TotalCash": 18446744073709551615)" + kIntsTail,
                   {{"TotalCash", std::nullopt}, {"Level", 3}, {"Speed", 2.5}},
                   "\"TotalCash\" is outside the 32-bit range", "prefs.json.damaged-1"},
        DamageCase{"WholeNumberBeyond32Bits", R"({"version": 1, "ints": {"TotalCash": -2147483649)" + kIntsTail,
                   {{"TotalCash", std::nullopt}, {"Level", 3}}, "\"TotalCash\" is outside the 32-bit range",
                   "prefs.json.damaged-1"},
        DamageCase{"FloatBeyondTheFloatRange",
                   R"({"version": 1, "ints": {"Level": 3}, "floats": {"Speed": 1e39, "HighestScoreY": 1e308}})",
                   {{"Speed", std::nullopt}, {"HighestScoreY", std::nullopt}, {"Level", 3}},
                   "\"Speed\" is beyond the float range", "prefs.json.damaged-1"},
        DamageCase{"IdOutsideItsRange", R"({"version": 1, "ints": {"Kind": 5)" + kIntsTail,
                   {{"Kind", std::nullopt}, {"Level", 3}}, "\"Kind\" is outside 0 to 4", "prefs.json.damaged-1"},
        DamageCase{"LevelBelowOne", R"({"version": 1, "ints": {"Level": 0}, "floats": {}})",
                   {{"Level", std::nullopt}}, "\"Level\" is outside 1 to 2147483647", "prefs.json.damaged-1"},
        DamageCase{"WrongKind", R"({"version": 1, "ints": {"Speed": 3, "Level": 3}, "floats": {}})",
                   {{"Speed", std::nullopt}, {"Level", 3}}, "\"Speed\" should be a float", "prefs.json.damaged-1"},
        DamageCase{"FloatOutsideItsRange", R"({"version": 1, "ints": {"Level": 3}, "floats": {"Share": 1.5, "Speed": 2.5}})",
                   {{"Share", std::nullopt}, {"Speed", 2.5}}, "\"Share\" is outside 0 to 1", "prefs.json.damaged-1"},
        DamageCase{"ObjectInsteadOfANumber", R"({"version": 1, "ints": {"Level": {"at": 3}, "TotalCash": 3}, "floats": {}})",
                   {{"Level", std::nullopt}, {"TotalCash", 3}}, "\"Level\" is an object, not a number",
                   "prefs.json.damaged-1"},
        DamageCase{"TextInsteadOfANumber", R"({"version": 1, "ints": {"TotalCash": "lots")" + kIntsTail,
                   {{"TotalCash", std::nullopt}, {"Level", 3}}, "\"TotalCash\" is text, not a number",
                   "prefs.json.damaged-1"},
        DamageCase{"FractionAmongWholeNumbers", R"({"version": 1, "ints": {"TotalCash": 2.5)" + kIntsTail,
                   {{"TotalCash", std::nullopt}}, "\"TotalCash\" is not a whole number", "prefs.json.damaged-1"},
        DamageCase{"DuplicateKey", R"({"version": 1, "ints": {"Level": 3, "Level": 40}, "floats": {}})",
                   {{"Level", std::nullopt}}, "\"Level\" appears 2 times", "prefs.json.damaged-1"},
        DamageCase{"BothKinds", R"({"version": 1, "ints": {"Cash": 3}, "floats": {"Cash": 3.5}})",
                   {{"Cash", std::nullopt}}, "\"Cash\" is stored both as a whole number and as a float",
                   "prefs.json.damaged-1"},
        DamageCase{"TrailingNulBytes", std::string(R"({"version": 1, "ints": {"Level": 3}, "floats": {}})") + std::string(4, '\0'),
                   {{"Level", 3}}, "has NUL bytes after its end", "prefs.json.damaged-1"},
        DamageCase{"NewerVersion", R"({"version": 999, "ints": {"Level": 3}, "floats": {}, "moods": [1]})",
                   {{"Level", 3}}, "was written by a newer version of the game (format 999)", "prefs.json.newer-1"},
        DamageCase{"VersionAsText", R"({"version": "one", "ints": {"Level": 3}, "floats": {}})", {{"Level", 3}},
                   "has no valid version", "prefs.json.damaged-1"},
        DamageCase{"NoVersion", R"({"ints": {"Level": 3}, "floats": {}})", {{"Level", 3}}, "has no valid version",
                   "prefs.json.damaged-1"},
        DamageCase{"EditedAfterTheGameWroteIt",
                   R"({"checksum": "fnv1a64:0000000000000000", "version": 1, "ints": {"Level": 3}, "floats": {}})",
                   {{"Level", 3}}, "does not match its checksum", "prefs.json.damaged-1"},
        DamageCase{"ChecksumThatIsNotText", R"({"checksum": 5, "version": 1, "ints": {"Level": 999}, "floats": {}})",
                   {{"Level", 999}}, "has a checksum that is not text", "prefs.json.damaged-1"},
        DamageCase{"RenamedChecksum",
                   R"({"checksun": "fnv1a64:0000000000000000", "version": 1, "ints": {"Level": 999}, "floats": {}})",
                   {{"Level", 999}}, "has \"checksun\", which this game never writes", "prefs.json.damaged-1"},
        DamageCase{"NegativeAmountWithAChecksum", ChecksummedSave({{"Savings", -5}, {"Level", 3}}),
                   {{"Savings", std::nullopt}, {"Level", 3}}, "\"Savings\" is outside 0 to 2147483647",
                   "prefs.json.damaged-1"}),
    test_support::CaseName());

TEST_F(PreferenceStoreTest, UnreadableFileFallsBackToTheLastGoodCopyWithOneLogLine) {
  {
    PreferenceStore store(folder, kRules);
    store.SetInt("TotalCash", 10);
    store.Flush();
    store.SetInt("TotalCash", 20);
    store.Flush();  // the 10 is now the last good copy
  }
  // Texts from which no value at all may be taken, in contrast to DamagedSaveTest, where single
  // values are dropped. Some contain TotalCash 2, so using a part of the text would show as 2
  // instead of 10. The NUL is joined on as a character because a string built from a literal would
  // end there.
  const std::vector<std::string> damages = {
      "{\"version\":1,\"ints\":{\"TotalCash\":2",  // truncated
      "",                                          // emptied
      "garbage \x01\x02",
      "{\"version\":1,\"ints\":{\"TotalCash\":NaN},\"floats\":{}}",
      std::string("{\"version\":1,\"ints\":{") + '\0' + "\"TotalCash\":2},\"floats\":{}}",  // a NUL inside
      "{\"version\":1,\"ints\":{},\"ints\":{},\"floats\":{}}",                       // two "ints"
      "[1, 2]",
  };
  // Nothing in this loop sets a key or flushes, so the copy with 10 has to serve every round.
  for (const std::string& damage : damages) {
    SCOPED_TRACE(damage);
    WriteMain(damage);
    // Clears the previous round's warning so that the count below belongs to this text.
    log.Clear();
    PreferenceStore store(folder, kRules);
    EXPECT_EQ(store.GetInt("TotalCash"), 10);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("using the last good copy"), std::string::npos) << Warnings()[0];
  }
}

// A damaged save never becomes the last good copy: after the store has replaced it, the copy
// still holds the progress, so a second damage loses nothing.
TEST_F(PreferenceStoreTest, ADamagedSaveNeverBecomesTheLastGoodCopy) {
  // One damage of each sort: text that cannot be parsed, a checksum that does not fit, and a value
  // its rule forbids in a file without a checksum. The last two still hold a readable TotalCash
  // 900, which must not reach the copy.
  const std::pair<const char*, std::string> damages[] = {
      {"unreadable", "garbage \x01\x02"},
      {"edited", R"({"checksum": "fnv1a64:0000000000000000", "version": 1, "ints": {"TotalCash": 900}, "floats": {}})"},
      {"out of range", R"({"version": 1, "ints": {"Kind": 7, "TotalCash": 900}, "floats": {}})"},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    // Each round starts without the files of the one before, so the copy can only come from the
    // two flushes below.
    fs::remove_all(folder);
    {
      PreferenceStore store(folder, kRules);
      store.SetInt("TotalCash", 10);
      ASSERT_TRUE(store.Flush());
      store.SetInt("TotalCash", 20);
      ASSERT_TRUE(store.Flush());  // the 10 is the last good copy
    }
    WriteMain(damage);
    {
      PreferenceStore store(folder, kRules);
      // Gives the store a change to write. This flush is the critical step: a save normally turns
      // the file it replaces into the copy, and here that file is the damaged one.
      store.SetInt("Level", 2);
      ASSERT_TRUE(store.Flush());  // replaces the damaged file
    }
    EXPECT_NE(ReadAll(folder / PreferenceStore::kBackupName), damage);
    // With the main file unreadable again, the copy is the only source left, so the next load
    // shows what it holds.
    WriteMain("garbage again");
    log.Clear();
    PreferenceStore store(folder, kRules);
    EXPECT_EQ(store.GetInt("TotalCash"), 10) << "the progress is in the last good copy";
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("using the last good copy"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(Warnings()[0].find(", which "), std::string::npos) << "the copy is sound: " << Warnings()[0];
  }
}

// With neither save nor copy to read, the store starts empty but stays usable: the original is
// kept aside and the next flush makes a sound file.
TEST_F(PreferenceStoreTest, UnreadableFileWithoutGoodCopyStartsFromDefaults) {
  WriteMain("{ not json");
  PreferenceStore store(folder, kRules);
  EXPECT_FALSE(store.HasKey("TotalCash"));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("starting from defaults"), std::string::npos) << Warnings()[0];
  EXPECT_EQ(ReadAll(folder / "prefs.json.damaged-1"), "{ not json");
  store.SetInt("TotalCash", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PreferenceStore(folder, kRules).GetInt("TotalCash"), 3);
}

// The flush between the two damages puts a sound file in place, and the second original must take
// the next number instead of overwriting the first.
TEST_F(PreferenceStoreTest, EachDamagedFileIsKeptUnderANameOfItsOwn) {
  WriteMain("first damage");
  { PreferenceStore(folder, kRules).Flush(); }
  WriteMain("second damage");
  { PreferenceStore(folder, kRules).Flush(); }
  EXPECT_EQ(ReadAll(folder / "prefs.json.damaged-1"), "first damage");
  EXPECT_EQ(ReadAll(folder / "prefs.json.damaged-2"), "second damage");
}

TEST_F(PreferenceStoreTest, SomethingOtherThanAFileWhereTheSaveBelongsIsRefusedAtOnce) {
  ROPEFALL_NEEDS_HOST_FILE_SYSTEM();
  fs::create_directories(folder);
  ::alarm(20);  // opening a FIFO for reading would wait for a writer for ever
  // Both rounds share the 20 seconds. SIGALRM ends the process by default, so a blocked open stops
  // the run instead of hanging it, and the alarm is cancelled after the loop to keep it from
  // striking a later test.
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    // Also removes the first round's prefs.json.damaged-1, so the check for it below speaks for
    // this round.
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (fifo) {
      ASSERT_EQ(::mkfifo(Main().c_str(), 0644), 0);
    } else {
      fs::create_directories(Main());
    }
    log.Clear();
    PreferenceStore store(folder, kRules);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(fifo ? "is not a regular file" : "is a folder"), std::string::npos) << Warnings()[0];
    EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged-1"));
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Flush());
    // The obstacle has been moved out of the way, so the save is now an ordinary file under the
    // same name.
    EXPECT_TRUE(fs::is_regular_file(Main()));
    EXPECT_EQ(PreferenceStore(folder, kRules).GetInt("Level"), 2);
  }
  ::alarm(0);
}

// What the store keeps always loads again: a value its loading would reject is not stored.
TEST_F(PreferenceStoreTest, AValueASaveMayNotHoldIsReportedOnceAndNotStored) {
  // The same rules apply to setting as to loading. A refused write leaves the key as it was: the
  // stored value stays, and a key without one stays absent.
  PreferenceStore store(folder, kRules);
  store.SetFloat("Speed", 2.0f);
  // JSON has no number for infinity or NaN, so neither could be read back even though Speed has no
  // range.
  store.SetFloat("Speed", std::numeric_limits<float>::infinity());
  store.SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(store.GetFloat("Speed"), 2.0f);
  store.SetInt("Kind", 4);
  store.SetInt("Kind", 5);
  store.SetInt("Kind", -1);
  EXPECT_EQ(store.GetInt("Kind"), 4);
  // Refused for its kind, not its value: the rule makes Level an integer.
  store.SetFloat("Level", 2.0f);
  // The lifting of wrapped amounts belongs to loading old files; a negative amount set now is an
  // error.
  store.SetInt("Savings", -1);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_FALSE(store.HasKey("Savings"));
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  // Six writes are refused but four keys are concerned: Speed and Kind are each refused twice and
  // reported once.
  ASSERT_EQ(errors.size(), 4u) << "once per key";
  // Errors come in the order of the first refusal, so Kind is second, and its line quotes the 5
  // and not the later -1.
  EXPECT_EQ(errors[1], "preferences: \"Kind\" was given 5, which a save may not hold (\"Kind\" is outside 0 to 4); "
                       "it keeps its stored value");
  ASSERT_TRUE(store.Flush());
  log.Clear();
  const PreferenceStore reloaded(folder, kRules);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FLOAT_EQ(reloaded.GetFloat("Speed"), 2.0f);
  EXPECT_EQ(reloaded.GetInt("Kind"), 4);
}

TEST_F(PreferenceStoreTest, FailedWritesAreReportedOnceAndRetriedUntilTheyWork) {
  // A file where the folder should be makes every write fail until it is gone.
  const fs::path blocked = temp.Path() / "blocked";
  // A regular file cannot have a folder beneath it, so creating blocked/prefs fails whatever the
  // user's rights.
  std::ofstream(blocked) << "in the way";
  PreferenceStore store(blocked / "prefs", kRules);
  store.SetInt("Level", 5);
  // Each attempt returns false, yet only the first logs, so a caller that flushes regularly does
  // not fill the log.
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  // The change stays pending after a failure, so the flush that succeeds below needs no new
  // SetInt.
  EXPECT_TRUE(store.Dirty());
  fs::remove(blocked);
  EXPECT_TRUE(store.Flush());
  // The end of the trouble is logged as well, as the counterpart of the single error.
  EXPECT_TRUE(log.Contains("preferences: " + (blocked / "prefs" / "prefs.json").string() + " written again"));
  EXPECT_EQ(PreferenceStore(blocked / "prefs", kRules).GetInt("Level"), 5);
}

}  // namespace
}  // namespace engine
