// Feeds thousands of damaged saves (fixed seed) to the preference store under the game's own key
// rules: random bytes, truncations, bit flips, wrong types, huge numbers, NaN, deep nesting, long
// strings, duplicate keys, byte-order marks, out-of-range ids, bad versions, trailing bytes, and
// mixes of them. For every file: nothing crashes (the sanitizer build runs this too), every value
// that loads keeps its key's kind and range (as this test states them), a file that loads
// differently from what the game wrote is reported in exactly one log line and kept aside, and
// the next write leaves a sound save. ROPEFALL_FUZZ_FILES sets the number of files (3000 by default).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "gameplay/stored_keys.h"
#include "support/run_count.h"
#include "support/temp_folder.h"

namespace engine {

// Stands in the namespace of StoredValues because gtest finds PrintTo by the type of its argument.
// The f after a value marks keys held as floats in a failure message.
void PrintTo(const StoredValues& values, std::ostream* out) {
  for (const auto& [key, value] : values.ints) *out << key << '=' << value << ' ';
  for (const auto& [key, value] : values.floats) *out << key << '=' << value << "f ";
}

}  // namespace engine

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::StoredValues;

using Random = std::mt19937;

// Gives an index from 0 to count - 1, and 0 for a count of 0, where the remainder would be a
// division by zero.
std::size_t Pick(Random& random, std::size_t count) { return count == 0 ? 0 : random() % count; }

// The result refers into the list. Callers pass temporary lists, so they must copy the element or
// use it up within the same expression.
template <class T>
const T& PickFrom(Random& random, const std::vector<T>& list) {
  return list[Pick(random, list.size())];
}

// A save as the game writes it after a while of play.
StoredValues PlayedSave() {
  // These values have to satisfy the game's key rules, because the undamaged text must load back
  // as exactly this.
  StoredValues save;
  save.ints = {{"IsMusicOn", 1}, {"IsSoundOn", 1},          {"IsHapticOn", 1},        {"IsJoystickOn", 1},
               {"IsAdminOn", 0}, {"Score", 0},              {"InstantScore", 0},      {"Level", 37},
               {"IncomeUpgradeCost", 600},                  {"BallSpeedUpgradeCost", 10}, {"MaxRopeCutCount", 12},
               {"HighestScore", 61}, {"BallMassId", 4},      {"TotalCash", 1834},      {"BallBuyCount", 4},
               {"IncomeUpgradeLevel", 3}, {"Haptic", 1},    {"Sound", 0}};
  save.floats = {{"Income", 0.6f},           {"BallInitialSpeed", 3.0f}, {"BallClickedSpeed", 7.0f},
                 {"HighestScoreY", -46.25f}, {"IncomeIncreaseAmount", 0.2f}};
  return save;
}

// Includes the quotes, so replacing it swaps a whole JSON string for a bare token: "Level":
// "@@VALUE@@" becomes "Level": NaN. The JSON library could not write such a token itself.
const std::string kPlaceholder = "\"@@VALUE@@\"";

// The save with one value (or the version) replaced by a raw token, optionally without checksum.
std::string WithToken(const std::string& base, Random& random, const std::string& token, bool dropChecksum,
                      bool version = false) {
  // Throws if the base is not JSON. That cannot happen with an undamaged base, and Mixed catches
  // it for the others.
  nlohmann::json root = nlohmann::json::parse(base);
  // With the checksum left in, an edit can be noticed by the checksum alone; without it, the key
  // rules have to catch the bad value.
  if (dropChecksum) root.erase("checksum");
  if (version) {
    root["version"] = "@@VALUE@@";
  } else {
    // In a layered save the section may be missing. Indexing then creates it as null, which counts
    // as empty, and the Level entry is added to it.
    nlohmann::json& section = root[random() % 2 ? "ints" : "floats"];
    if (section.empty()) {
      section["Level"] = "@@VALUE@@";
    } else {
      *std::next(section.begin(), static_cast<std::ptrdiff_t>(Pick(random, section.size()))) = "@@VALUE@@";
    }
  }
  std::string text = root.dump(2);
  // The placeholder was put in exactly once above, so this first match is the chosen spot.
  text.replace(text.find(kPlaceholder), kPlaceholder.size(), token);
  return text;
}

std::string RandomBytes(Random& random, std::size_t count) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// Nested(3, true) gives [[[]]] and Nested(3, false) gives [[[, which never closes.
std::string Nested(std::size_t depth, bool closed) {
  return std::string(depth, '[') + (closed ? std::string(depth, ']') : "");
}

struct Damage {
  const char* name;
  // Returns the damaged text and leaves base alone. The makers that parse the base throw when it
  // is not JSON.
  std::function<std::string(const std::string& base, Random& random)> make;
};

// The order matters to Mixed: it leaves out index 0, the random bytes, and falls back on index 2,
// the bit flips. Put new kinds at the end, or change those indexes as well.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"random bytes", [](const std::string&, Random& r) { return RandomBytes(r, Pick(r, 700)); }},
      {"truncation", [](const std::string& base, Random& r) { return base.substr(0, Pick(r, base.size())); }},
      {"bit flips",
       [](const std::string& base, Random& r) {
         std::string text = base;
         // One to eight flips of a single bit each. Two flips may hit the same bit and cancel out,
         // so the result can equal the base, which the test accepts as loading unchanged.
         for (std::size_t flips = 1 + Pick(r, 8); flips > 0; --flips) text[Pick(r, text.size())] ^= static_cast<char>(1u << Pick(r, 8));
         return text;
       }},
      {"wrong type",
       [](const std::string& base, Random& r) {
         return WithToken(base, r, PickFrom<std::string>(r, {"\"12\"", "true", "null", "[1, 2]", "{\"a\": 1}", "\"\""}), r() % 2);
       }},
      {"huge number",
       [](const std::string& base, Random& r) {
         // Several tokens lie just past a limit: 2147483648 is one above the largest 32-bit
         // integer and -2147483649 one below the smallest, while 1e39 overflows a float and 1e400
         // even a double.
         return WithToken(base, r,
                          PickFrom<std::string>(r, {"18446744073709551615", "9223372036854775808", "2147483648", "-2147483649",
                                                    "1e39", "-1e39", "1e308", "99999999999999999999", "1e400", "-0",
                                                    "4.9e-324", "3.4028236e38", "-9223372036854775809"}),
                          r() % 2);
       }},
      {"NaN",
       [](const std::string& base, Random& r) {
         // The bare words are not JSON and spoil the whole file, while the quoted one parses and
         // is merely a string where a number belongs.
         return WithToken(base, r, PickFrom<std::string>(r, {"NaN", "Infinity", "-Infinity", "nan", "\"NaN\""}), r() % 2);
       }},
      {"deep nesting",
       [](const std::string& base, Random& r) {
         // Up to 200000 levels, enough to exhaust the stack of a reader that recurses once per
         // level.
         const std::size_t depth = 1 + Pick(r, 200000);
         switch (Pick(r, 3)) {
           // The nesting takes the place of a value, makes up the whole file, or sits under an
           // additional key of a save whose sections are empty.
           case 0: return WithToken(base, r, Nested(depth, true), r() % 2);
           case 1: return Nested(depth, r() % 2);
           default: return "{\"version\": 1, \"ints\": {}, \"floats\": {}, \"deep\": " + Nested(depth, true) + "}";
         }
       }},
      {"long string",
       [](const std::string& base, Random& r) {
         const std::string text(1 + Pick(r, 300000), 'x');
         // Half of the files use the long string as a value, the others as a key of the ints
         // section.
         if (r() % 2) return WithToken(base, r, "\"" + text + "\"", r() % 2);
         std::string save = base;
         // The text searched for is 9 characters long, so the insertion lands right after the
         // opening brace. It relies on the spacing with which saves are written.
         return save.insert(save.find("\"ints\": {") + 9, "\"" + text + "\": 1, ");
       }},
      {"duplicate key",
       [](const std::string& base, Random& r) {
         const StoredValues played = PlayedSave();
         auto it = std::next(played.ints.begin(), static_cast<std::ptrdiff_t>(Pick(r, played.ints.size())));
         std::string save = base;
         // The key now appears twice: first with 0, 1 or 2, and further down with its played
         // value.
         return save.insert(save.find("\"ints\": {") + 9, "\"" + it->first + "\": " + std::to_string(Pick(r, 3)) + ", ");
       }},
      {"byte-order mark",
       [](const std::string& base, Random& r) {
         // A whole mark, one cut short after two of its three bytes, or two in a row.
         switch (Pick(r, 3)) {
           case 0: return "\xEF\xBB\xBF" + base;
           case 1: return "\xEF\xBB" + base;
           default: return "\xEF\xBB\xBF\xEF\xBB\xBF" + base;
         }
       }},
      {"out-of-range id",
       [](const std::string& base, Random& r) {
         nlohmann::json root = nlohmann::json::parse(base);
         if (r() % 2) root.erase("checksum");
         const char* key = PickFrom<const char*>(r, {"BallMassId", "BallBuyCount", "Level", "IncomeUpgradeLevel"});
         // Some of these numbers may be allowed for the key they land on. With the old checksum
         // still in place, the edited save no longer matches it either way.
         root["ints"][key] = PickFrom<int>(r, {20, -1, 1000, INT32_MAX, INT32_MIN, 0, -5});
         return root.dump(2);
       }},
      {"bad version",
       [](const std::string& base, Random& r) {
         // One file in four has no version at all; the others get a wrong one in its place.
         if (r() % 4 == 0) {
           nlohmann::json root = nlohmann::json::parse(base);
           root.erase("version");
           return root.dump(2);
         }
         return WithToken(base, r, PickFrom<std::string>(r, {"999", "2", "0", "-1", "1.0", "\"one\"", "null", "[1]"}), r() % 2, true);
       }},
      {"trailing bytes",
       [](const std::string& base, Random& r) {
         switch (Pick(r, 3)) {
           case 0: return base + std::string(1 + Pick(r, 4096), '\0');
           case 1: return base + "garbage";
           default: return base + RandomBytes(r, 1 + Pick(r, 64));
         }
       }},
  };
  return damages;
}

// Two or three damages, one over the other.
std::string Mixed(const std::string& base, Random& random, std::string& names) {
  std::string text = base;
  // Two or three layers, each working on the result of the one before.
  for (std::size_t layers = 2 + Pick(random, 2); layers > 0; --layers) {
    const Damage& damage = Damages()[Pick(random, Damages().size() - 1) + 1];  // random bytes leave nothing to layer on
    // Records the damage that was drawn, even if bit flips take its place below.
    names += std::string(names.empty() ? "" : " + ") + damage.name;
    // The layers that parse the save need JSON under them (not too deep for this test's own
    // parser); on anything else, damage its bytes.
    const bool deep = std::count(text.begin(), text.end(), '[') > 1000;
    try {
      // An exception leaves text as it was, because the assignment happens only after make
      // returns. The bit flips in the handler therefore start from the last good layer.
      text = (deep ? Damages()[2] : damage).make(text, random);
    } catch (const std::exception&) {
      text = Damages()[2].make(text, random);
    }
  }
  return text;
}

// What a sound save may hold, written out here rather than taken from the game's own rule table
// (the table under test): each key's kind and range as the game reads it.
struct SoundValue {
  const char* key;
  engine::StoredKind kind;
  double min = INT32_MIN;
  double max = INT32_MAX;
};

const SoundValue kSoundValues[] = {
    {"Income", engine::StoredKind::Float},
    {"IncomeUpgradeCost", engine::StoredKind::Int},
    {"BallSpeedUpgradeCost", engine::StoredKind::Int},
    {"BallInitialSpeed", engine::StoredKind::Float},
    {"BallClickedSpeed", engine::StoredKind::Float},
    {"MaxRopeCutCount", engine::StoredKind::Int},
    {"HighestScore", engine::StoredKind::Int},
    {"HighestScoreY", engine::StoredKind::Float},
    {"BallMassId", engine::StoredKind::Int, 0, 19},  // twenty ball kinds
    {"Level", engine::StoredKind::Int, 1},           // plays are numbered from 1
    {"TotalCash", engine::StoredKind::Int},
    {"BallBuyCount", engine::StoredKind::Int, 0, 19},  // becomes the ball kind
    {"IncomeUpgradeLevel", engine::StoredKind::Int, 0},
    {"IncomeIncreaseAmount", engine::StoredKind::Float},
    {"Haptic", engine::StoredKind::Int},
    {"Sound", engine::StoredKind::Int},
};

void ExpectEveryValueIsSound(const StoredValues& values) {
  for (const SoundValue& sound : kSoundValues) {
    SCOPED_TRACE(sound.key);
    if (sound.kind == engine::StoredKind::Int) {
      EXPECT_FALSE(values.floats.contains(sound.key));
      if (auto it = values.ints.find(sound.key); it != values.ints.end()) {
        EXPECT_GE(it->second, sound.min);
        EXPECT_LE(it->second, sound.max);
      }
    } else {
      EXPECT_FALSE(values.ints.contains(sound.key));
    }
  }
  for (const auto& [key, value] : values.floats) EXPECT_TRUE(std::isfinite(value)) << key;
}

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Tally {
  int files = 0;
  int reported = 0;
};

TEST(SavedGameFuzzTest, DamagedSavesAreReportedKeptAsideAndNeverLoadAnUnsoundValue) {
  const int files = test_support::RunCount("ROPEFALL_FUZZ_FILES", 3000);
  test_support::TempFolder temp;
  const StoredValues played = PlayedSave();
  const std::string base = engine::WritePreferenceText(played);
  Random random(1400);
  std::map<std::string, Tally> tallies;
  int changedWithoutChecksum = 0;
  for (int file = 0; file < files; ++file) {
    std::string name;
    std::string text;
    std::string tallyName = "mixed";
    if (file % 8 == 7) {
      text = Mixed(base, random, name);
    } else {
      const Damage& damage = Damages()[static_cast<std::size_t>(file) % Damages().size()];
      tallyName = name = damage.name;
      text = damage.make(base, random);
    }
    SCOPED_TRACE("file " + std::to_string(file) + " (" + name + ")");
    const fs::path folder = temp.Path() / std::to_string(file);
    fs::create_directories(folder);
    std::ofstream(folder / PreferenceStore::kFileName, std::ios::binary) << text;
    const bool withGoodCopy = file % 2 == 0;
    if (withGoodCopy) std::ofstream(folder / PreferenceStore::kBackupName, std::ios::binary) << base;

    engine::LogCapture log;
    PreferenceStore store(folder, vesk::game::keys::Rules());
    ExpectEveryValueIsSound(store.Values());
    const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_LE(warnings.size(), 1u) << "one line per damaged file";
    ++tallies[tallyName].files;
    if (warnings.empty()) {
      // A save with its checksum loads unreported only as the game wrote it (the change was
      // harmless, such as a byte-order mark). One from before the checksum may hold any sound
      // values: nothing tells an edited value from a played one.
      if (store.Values() == played) continue;
      ASSERT_EQ(text.find("\"checksum\""), std::string::npos)
          << "a damaged save loaded without a word:\n" << text.substr(0, 2000);
      ++changedWithoutChecksum;
      continue;
    }
    ++tallies[tallyName].reported;
    const bool keptAside = ReadAll(folder / "prefs.json.damaged-1") == text || ReadAll(folder / "prefs.json.newer-1") == text;
    ASSERT_TRUE(keptAside) << warnings.front();
    if (withGoodCopy && warnings.front().find("using the last good copy") != std::string::npos) {
      ASSERT_EQ(store.Values(), played);
    }

    ASSERT_TRUE(store.Flush());
    log.Clear();
    PreferenceStore reloaded(folder, vesk::game::keys::Rules());
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    ASSERT_EQ(reloaded.Values(), store.Values());
    fs::remove_all(folder);
  }
  int reported = 0;
  for (const auto& [name, tally] : tallies) {
    std::printf("  %-16s %5d files, %5d reported\n", name.c_str(), tally.files, tally.reported);
    reported += tally.reported;
  }
  std::printf("%d damaged saves: %d reported, %d loaded exactly as the game wrote them, %d without a checksum loaded "
              "other sound values\n",
              files, reported, files - reported - changedWithoutChecksum, changedWithoutChecksum);
}

}  // namespace
