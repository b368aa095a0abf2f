#include <gtest/gtest.h>

#include "program/program_options.h"

namespace program {
namespace {

TEST(ProgramOptions, ReadsEveryOption) {
  const ParseResult r = ParseOptions({"--headless", "--seconds", "300", "--fixed-step=0.02", "--seed", "7",
                                      "--data-dir", "D", "--report", "r.json"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 300.0);
  EXPECT_FLOAT_EQ(r.options.fixedStep, 0.02f);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "D");
  EXPECT_EQ(r.options.report, "r.json");
}

TEST(ProgramOptions, WrongFlagsAndValuesAreRefusedWithAReason) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "ten"}, "--seconds 'ten': expected a positive number of seconds"},
      {{"--seconds", "-5"}, "--seconds '-5': expected a positive number of seconds"},
      {{"--seconds", "nan"}, "--seconds 'nan': expected a positive number of seconds"},
      {{"--fixed-step", "0"}, "--fixed-step '0': expected a step in seconds above 0 and at most 1"},
      {{"--seed", "-1"}, "--seed '-1': expected a whole number from 0 to 4294967295"},
      {{"--seed", "12x"}, "--seed '12x': expected a whole number from 0 to 4294967295"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments.front());
    const ParseResult r = ParseOptions(arguments);
    EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace program
