// The saves, the log and the analytics stand-in share one small real disk (a 128 KiB tmpfs,
// mounted in a private mount namespace of a child process; the test is skipped where that is not
// allowed). The disk is filled, then emptied, then the analytics stand-in is fed far more than
// the disk holds: every save must still succeed, and the log must resume.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "sdk/json_lines_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;

bool MountSmallDisk(const fs::path& at) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=128k") == 0;
}

// Writes until the disk is full.
void Fill(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// The scenario; answers 0 when all went as it should, else the number of the check that failed.
int FullDiskScenario(const fs::path& disk) {
  if (!engine::Log::OpenFile(disk / "ropefall.log").empty()) return 1;
  engine::PreferenceStore store(disk);
  sdk::JsonLinesFile analytics(disk / "analytics.jsonl");
  store.SetInt("Level", 1);
  if (!store.Flush()) return 2;

  Fill(disk / "filler");
  store.SetInt("Level", 2);
  if (store.Flush()) return 3;
  engine::Log::Info("lost while full");
  if (analytics.Append({{"id", "lost"}})) return 4;

  fs::remove(disk / "filler");
  int saves = 0;
  for (int event = 0; event < 4000; ++event) {
    analytics.Append({{"id", "LevelID:Ball Value:" + std::to_string(event)}, {"value", event}});
    if (event % 25 == 0) {
      engine::Log::Info("sale " + std::to_string(event));
      store.SetInt("Level", 3 + event);
      if (!store.Flush()) return 5;
      ++saves;
    }
  }
  engine::Log::CloseFile();
  if (engine::PreferenceStore(disk).GetInt("Level") != 3 + 3975) return 6;
  bool resumed = false;
  std::ifstream log(disk / "ropefall.log");
  for (std::string line; std::getline(log, line);)
    resumed |= line.find("[warning] log: ") != std::string::npos && line.find("could not be written here") != std::string::npos;
  return resumed && saves == 160 ? 0 : 7;
}

TEST(FullDiskTest, SavesComeFirstAndTheLogResumesWhenSpaceReturns) {
  test_support::TempFolder temp;
  const fs::path disk = temp.Path() / "disk";
  fs::create_directories(disk);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Log::SetStderr(false);
    if (!MountSmallDisk(disk)) ::_exit(kCannotMount);
    ::_exit(FullDiskScenario(disk));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

}  // namespace
