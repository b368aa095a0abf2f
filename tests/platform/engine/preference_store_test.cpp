#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void WriteMain(const std::string& text) {
    std::ofstream(folder / PreferenceStore::kFileName, std::ios::trunc) << text;
  }

  test_support::TempFolder temp;
  fs::path folder = temp.Path() / "prefs";  // made by the store
  LogCapture log;
};

TEST_F(PreferenceStoreTest, KeepsKindsAndReadsMissingAsZero) {
  PreferenceStore store(folder);
  store.SetInt("Level", 7);
  store.SetFloat("Income", 1.2f);
  EXPECT_EQ(store.GetInt("Missing"), 0);
  EXPECT_FLOAT_EQ(store.GetFloat("Missing"), 0.0f);
  EXPECT_FALSE(store.HasKey("Missing"));
  ASSERT_TRUE(store.Flush());
  PreferenceStore reloaded(folder);
  EXPECT_EQ(reloaded.GetInt("Level"), 7);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("Income"), 1.2f);
  EXPECT_EQ(reloaded.GetInt("Income"), 0) << "a float key is not read as an integer";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, DamagedFileFallsBackToTheLastGoodCopyWithOneLogLine) {
  {
    PreferenceStore store(folder);
    store.SetInt("TotalCash", 10);
    store.Flush();
    store.SetInt("TotalCash", 20);
    store.Flush();  // the 10 is now the last good copy
  }
  const std::vector<std::string> damages = {
      "{\"version\":1,\"ints\":{\"TotalCash\":2",                 // truncated
      "",                                                          // emptied
      "{\"version\":1,\"ints\":{\"TotalCash\":\"lots\"},\"floats\":{}}",  // hand-edited kind
      "garbage \x01\x02",
  };
  for (const std::string& damage : damages) {
    SCOPED_TRACE(damage);
    WriteMain(damage);
    log.Clear();
    PreferenceStore store(folder);
    EXPECT_EQ(store.GetInt("TotalCash"), 10);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, DamagedFileWithoutGoodCopyStartsFromDefaults) {
  fs::create_directories(folder);
  WriteMain("{ not json");
  PreferenceStore store(folder);
  EXPECT_FALSE(store.HasKey("TotalCash"));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  store.SetInt("TotalCash", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PreferenceStore(folder).GetInt("TotalCash"), 3);
}

TEST_F(PreferenceStoreTest, KillDuringWritesNeverLeavesAnUnreadableStore) {
  // A child process rewrites the store as fast as it can; we kill it at varying moments and
  // check that what is left always loads to a value the child had written.
  for (int attempt = 0; attempt < 12; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PreferenceStore store(folder);
      for (int value = 1;; ++value) {
        store.SetInt("Counter", value);
        for (int k = 0; k < 50; ++k) store.SetInt("Filler" + std::to_string(k), value);
        store.Flush();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(3000 + attempt * 1700));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    log.Clear();
    PreferenceStore store(folder);
    if (!store.HasKey("Counter")) {
      EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "killed before the first write is fine";
      continue;
    }
    const int counter = store.GetInt("Counter");
    EXPECT_GT(counter, 0);
    EXPECT_EQ(store.GetInt("Filler49"), counter) << "a loaded store is always one whole write";
  }
}

}  // namespace
}  // namespace engine
