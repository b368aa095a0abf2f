// A file written bit by bit is there whole or not at all, as one written at once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/whole_file.h"
#include "support/temp_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// Reads in binary so line ends compare exactly. A missing file gives an empty string, the same as
// an empty one.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns.
void Place(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The names in the folder other than `keep`, in order: after a write, the temporaries it left.
std::vector<std::string> LeftBeside(const fs::path& folder, const std::string& keep) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != keep) left.push_back(entry.path().filename().string());
  return left;
}

class WholeFileTest : public ::testing::Test {
 protected:
  // Must stay ahead of `file`, whose initialiser asks it for the path.
  test_support::TempFolder temp;
  fs::path file = temp.Path() / "events.jsonl";
};

TEST_F(WholeFileTest, AStreamLongerThanItsBufferTakesThePlaceOfTheOldFileOnlyAtCommit) {
  Place(file, "the last run's events\n");
  WholeFile stream(file);
  std::string written;
  // Grows past 300,000 bytes in short lines, keeping a copy in `written` to compare with the
  // result.
  for (int i = 0; written.size() < 300'000; ++i) {
    const std::string line = "{\"t\":" + std::to_string(i) + ",\"event\":\"tear\"}\n";
    stream.Write(line);
    written += line;
  }
  EXPECT_EQ(Bytes(file), "the last run's events\n") << "nothing replaces the file before the end";
  EXPECT_EQ(stream.Commit(), "");
  EXPECT_EQ(Bytes(file), written);
  EXPECT_EQ(LeftBeside(temp.Path(), "events.jsonl"), std::vector<std::string>{});
  // Both calls after the commit change nothing: the text is dropped, and the second Commit again
  // reports no problem.
  stream.Write("after the end");
  EXPECT_EQ(stream.Commit(), "");
  EXPECT_EQ(Bytes(file), written) << "a file once committed is done";
}

TEST_F(WholeFileTest, AStreamThatEndsWithoutCommitLeavesWhatWasThere) {
  Place(file, "the last run's events\n");
  {
    // The inner scope destroys the stream uncommitted, which must remove its temporary as well as
    // spare the old file.
    WholeFile stream(file);
    stream.Write(std::string(200'000, 'x'));
  }
  EXPECT_EQ(Bytes(file), "the last run's events\n");
  EXPECT_EQ(LeftBeside(temp.Path(), "events.jsonl"), std::vector<std::string>{});
}

TEST_F(WholeFileTest, WhatIsNotARegularFileIsNeverReplacedAtTheStartOrAtTheEnd) {
  fs::create_directory(file);
  // The folder is noticed at construction; the write is then dropped and Commit repeats the same
  // problem.
  WholeFile refused(file);
  EXPECT_EQ(refused.Problem(), "is a folder, not a file");
  refused.Write("lost");
  EXPECT_EQ(refused.Commit(), "is a folder, not a file");

  const fs::path later = temp.Path() / "later.jsonl";
  WholeFile stream(later);
  stream.Write("a line\n");
  // Nothing is wrong yet at this point, so the refusal below must come from a second look at the
  // path during Commit.
  EXPECT_EQ(stream.Problem(), "");
  fs::create_directory(later);  // a folder took the path while the run played
  EXPECT_EQ(stream.Commit(), "is a folder, not a file");
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(fs::is_directory(later));
  // No entry is called "none", so the whole folder is listed and a forgotten temporary would show
  // up as a third name.
  EXPECT_EQ(LeftBeside(temp.Path(), "none"), (std::vector<std::string>{"events.jsonl", "later.jsonl"}))
      << "no temporary left beside them";
}

TEST_F(WholeFileTest, ALinkIsFollowedAndStaysALink) {
  // The target lies in a folder of its own, apart from the link.
  const fs::path target = temp.Path() / "kept" / "events.jsonl";
  fs::create_directories(target.parent_path());
  Place(target, "old");
  fs::create_symlink(target, file);
  EXPECT_EQ(WriteWholeFile(file, "new"), "");
  // Renaming a new file over the link itself would fail both checks: the link would become a
  // regular file and the target would still hold "old".
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Bytes(target), "new");
}

}  // namespace
}  // namespace files
