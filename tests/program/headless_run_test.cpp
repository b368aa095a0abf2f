// Runs the real program, as a player or CI would.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
 protected:
  HeadlessRunTest() {
    folder = fs::temp_directory_path() / ("ropefall-run-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~HeadlessRunTest() override { fs::remove_all(folder); }

  // Exit status of the program with these arguments; output goes to a file in the folder.
  int Run(const std::string& arguments) {
    const std::string command = std::string(ROPEFALL_BINARY) + " " + arguments + " > " +
                                (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Report(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }
  std::string Output() {
    std::ifstream in(folder / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder;
};

TEST_F(HeadlessRunTest, WritesAReportWithTheRunsFigures) {
  const fs::path report = folder / "r.json";
  ASSERT_EQ(Run("--headless --seconds 10 --data-dir " + (folder / "data").string() + " --report " + report.string()), 0)
      << Output();
  const nlohmann::json r = Report(report);
  EXPECT_EQ(r["frames"], 600);
  EXPECT_NEAR(r["simulatedSeconds"].get<double>(), 10.0, 1e-6);
  for (const char* key : {"p50", "p99", "max"}) EXPECT_GE(r["tickMs"][key].get<double>(), 0.0) << key;
  EXPECT_EQ(r["logErrors"], 0);
  EXPECT_TRUE(r.contains("logWarnings"));
  EXPECT_TRUE(fs::exists(folder / "data" / "ropefall.log"));
}

TEST_F(HeadlessRunTest, SameSeedAndStepEndInTheSameState) {
  const std::string common = " --headless --seconds 20 --seed 5 --report ";
  ASSERT_EQ(Run("--data-dir " + (folder / "a").string() + common + (folder / "a.json").string()), 0) << Output();
  ASSERT_EQ(Run("--data-dir " + (folder / "b").string() + common + (folder / "b.json").string()), 0) << Output();
  EXPECT_EQ(Report(folder / "a.json")["stateHash"], Report(folder / "b.json")["stateHash"]);
}

TEST_F(HeadlessRunTest, WrongFlagExitsWithStatusTwoAndSaysWhy) {
  EXPECT_EQ(Run("--headless --seconds soon"), 2);
  EXPECT_NE(Output().find("--seconds 'soon'"), std::string::npos) << Output();
  EXPECT_EQ(Run("--fly"), 2);
  EXPECT_EQ(Run("--version"), 0);
  EXPECT_NE(Output().find("ropefall "), std::string::npos);
}

}  // namespace
