// Kills a process that saves as fast as it can and checks what each kill leaves behind: a save
// that loads without a word, holds one whole write, and is never older than the last write that
// had completed when the kill came. Each kill waits for two acknowledged writes, then lands at a
// point drawn from a fixed seed inside the time one write took, so it falls inside a later write
// on a fast disk and on a slow one alike. ROPEFALL_KILLS sets the number of kills (100 by default).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "support/build_limits.h"
#include "support/run_count.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

constexpr int kFillers = 40;

// Saves Counter = previous + 1, + 2, ... with fillers equal to it, and after every completed
// write tells the parent the value on the pipe. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int acknowledgements) {
  PreferenceStore store(folder);
  for (std::int32_t value = store.GetInt("Counter") + 1;; ++value) {
    store.SetInt("Counter", value);
    for (int k = 0; k < kFillers; ++k) store.SetInt("Filler" + std::to_string(k), value);
    store.SetFloat("Share", static_cast<float>(value) / 3.0f);
    if (store.Flush() && ::write(acknowledgements, &value, sizeof value) != sizeof value) ::_exit(1);
  }
}

// Waits for the saver's next acknowledgement; false when none came. The bound is only there so a
// saver that cannot write at all fails the test instead of hanging it.
bool ReadAcknowledgement(int acknowledgements, std::int32_t& outValue) {
  pollfd ready{acknowledgements, POLLIN, 0};
  if (::poll(&ready, 1, 120'000) != 1) return false;
  return ::read(acknowledgements, &outValue, sizeof outValue) == sizeof outValue;
}

TEST(PreferenceStoreKillTest, EveryKillLeavesTheLastCompletedWriteOrANewerOne) {
  ROPEFALL_NEEDS_PROCESSES();
  const int kills = test_support::RunCount("ROPEFALL_KILLS", 100);
  test_support::TempFolder temp;
  const std::filesystem::path folder = temp.Path() / "prefs";
  std::mt19937 random(14);
  std::int32_t lastAcknowledged = 0;
  int killedMidWrite = 0;
  for (int kill = 0; kill < kills; ++kill) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      SaveForever(folder, pipe[1]);
    }
    ::close(pipe[1]);
    std::int32_t acknowledged = 0;
    const bool first = ReadAcknowledgement(pipe[0], acknowledged);
    const auto firstAt = std::chrono::steady_clock::now();
    const bool second = first && ReadAcknowledgement(pipe[0], acknowledged);
    const auto oneWrite = std::chrono::steady_clock::now() - firstAt;
    if (second) {
      const auto within = std::chrono::duration_cast<std::chrono::nanoseconds>(oneWrite).count();
      std::this_thread::sleep_for(std::chrono::nanoseconds(std::uniform_int_distribution<std::int64_t>(0, within)(random)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";
    ASSERT_TRUE(second) << "kill " << kill << ": the saver acknowledged no write in two minutes";
    lastAcknowledged = acknowledged;
    for (std::int32_t value = 0; ::read(pipe[0], &value, sizeof value) == sizeof value;) lastAcknowledged = value;
    ::close(pipe[0]);

    LogCapture log;
    PreferenceStore store(folder);
    ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front().text;
    const std::int32_t counter = store.GetInt("Counter");
    ASSERT_GE(counter, lastAcknowledged) << "kill " << kill << " lost a completed write";
    ASSERT_LE(counter, lastAcknowledged + 1) << "kill " << kill << ": at most one write was under way";
    killedMidWrite += counter > lastAcknowledged ? 1 : 0;
    for (int k = 0; k < kFillers; ++k) ASSERT_EQ(store.GetInt("Filler" + std::to_string(k)), counter) << "kill " << kill;
    ASSERT_FLOAT_EQ(store.GetFloat("Share"), static_cast<float>(counter) / 3.0f);
    lastAcknowledged = counter;  // the next process goes on from what it finds
  }
  std::printf("%d kills, last save %d, %d kills came after a write reached the disk and before it was acknowledged\n",
              kills, lastAcknowledged, killedMidWrite);
}

}  // namespace
}  // namespace engine
