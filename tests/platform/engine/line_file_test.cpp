/*
 * Checks how a line file and the program's log behave when the file system gets in the way: a full
 * file, a disk short of space, a folder or FIFO in the file's place, and writes that fail. Each
 * test works in a temporary folder. Free space is simulated by a function handed to LineFile,
 * while failing writes are real and happen in a forked child.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include "engine/line_file.h"
#include "engine/log.h"
#include "support/build_limits.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using test_support::TempFolder;
using Lines = std::vector<std::string>;

TEST(LineFileTest, StartsAFreshFileAtItsBoundAndKeepsThePreviousOne) {
  TempFolder temp;
  // Ten characters and a line break make 11 bytes, so four lines fill the 44 exactly. The fifth
  // would make 55, so the full file becomes events.1 and the line opens a new one.
  LineFile file(temp.Path() / "events", {.maxBytes = 44});  // four lines of 11 bytes
  for (const char* line : {"one 456789", "two 456789", "three 6789", "four 56789", "five 56789"})
    ASSERT_TRUE(file.Append(line).written);
  EXPECT_EQ(TempFolder::ReadLines(temp.Path() / "events.1"), (Lines{"one 456789", "two 456789", "three 6789", "four 56789"}));
  EXPECT_EQ(TempFolder::ReadLines(temp.Path() / "events"), (Lines{"five 56789"}));
}

TEST(LineFileTest, HoldsLinesBackWhileItsDiskIsShortOfTheReserveAndGoesOnAfter) {
  TempFolder temp;
  // The function given to the file reads this variable by reference, so assigning to it later acts
  // like the disk filling up or being cleared.
  std::uintmax_t free = 1u << 20;
  LineFile file(temp.Path() / "events", {.keepFreeBytes = 64u << 10}, [&](const auto&) { return std::optional(free); });
  ASSERT_TRUE(file.Append("kept").written);
  // Exactly the reserve: with nothing to spare above it, the line is already held back. It is not
  // written later either, as the final contents show.
  free = 64u << 10;
  const LineFile::Result held = file.Append("held back");
  EXPECT_FALSE(held.written);
  EXPECT_EQ(held.problem, "less than 64 KiB free on its disk");
  free = 1u << 20;
  ASSERT_TRUE(file.Append("after").written);
  EXPECT_EQ(TempFolder::ReadLines(temp.Path() / "events"), (Lines{"kept", "after"}));
}

TEST(LineFileTest, SomethingOtherThanAFileIsRefusedAtOnce) {
  ROPEFALL_NEEDS_HOST_FILE_SYSTEM();
  TempFolder temp;
  std::filesystem::create_directories(temp.Path() / "folder");
  ASSERT_EQ(::mkfifo((temp.Path() / "fifo").c_str(), 0644), 0);
  ::alarm(20);  // a FIFO opened for writing would wait for a reader for ever
  // The folder is tried through Open and the FIFO through Append with no Open before it, so both
  // ways in have to refuse.
  EXPECT_EQ(LineFile(temp.Path() / "folder", {}).Open(), "is a folder, not a file");
  EXPECT_EQ(LineFile(temp.Path() / "fifo", {}).Append("x").problem, "is not a regular file");
  ::alarm(0);
}

// A real failing disk: a child process lowers its own file-size limit, so that writes past it
// fail as they would on a full disk, then lifts it again.
TEST(LogFileTest, ResumesWhenWritesWorkAgainAndSaysHowManyLinesWereLost) {
  ROPEFALL_NEEDS_PROCESSES();
  TempFolder temp;
  const std::filesystem::path path = temp.Path() / "ropefall.log";
  // The size limit applies to a whole process, so it is lowered in a child and the test process
  // keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which skips destructors and so leaves the temporary folder to
  // the parent; codes 10 to 12 tell which step failed. SIGXFSZ is ignored because by default it
  // would kill the child instead of letting the write fail.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    if (!Log::OpenFile(path).empty()) ::_exit(10);
    Log::Info("before");
    struct stat info {};
    ::stat(path.c_str(), &info);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed; a process may raise that again up to its hard limit.
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(info.st_size) + 5;  // room for part of a line only
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(11);
    Log::Warning("lost one");
    Log::Error("lost two");
    limit.rlim_cur = unlimited;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(12);
    Log::Info("after");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Five bytes of the first lost line had room, yet no fragment stands between the lines, so a
  // partly written line must not remain. The notice counts both lost lines and comes before the
  // first line that works again.
  EXPECT_EQ(TempFolder::ReadLines(path),
            (Lines{"[info] before", "[warning] log: 2 lines could not be written here (File too large)", "[info] after"}));
}

TEST(LogFileTest, AFolderWhereTheLogBelongsIsSaidAndLeavesTheLogOnItsOtherOutputs) {
  TempFolder temp;
  std::filesystem::create_directories(temp.Path() / "ropefall.log");
  LogCapture capture;
  EXPECT_EQ(Log::OpenFile(temp.Path() / "ropefall.log"), "is a folder, not a file");
  Log::Info("still heard");
  EXPECT_TRUE(capture.Contains("still heard"));
  // The log is shared by the whole process, so its file is closed before the next test.
  Log::CloseFile();
}

}  // namespace
}  // namespace engine
