// Abbreviated numbers: unit choice, the one rounded digit (ties to even, capped at 9) and the
// plain form below a thousand.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "framework/utility/abbrevation_utility.h"

namespace vesk::testing {
namespace {

using framework::utility::AbbrevationUtility;

struct AbbreviationCase {
  float number;
  const char* text;
};
// Readable test names in CTest.
void PrintTo(const AbbreviationCase& c, std::ostream* os) { *os << c.number; }

class AbbreviationTest : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(AbbreviationTest, Abbreviates) {
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(GetParam().number), GetParam().text) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbbreviationTest,
    ::testing::Values(AbbreviationCase{999.0f, "999"}, AbbreviationCase{1000.0f, "1.0K"},
                      AbbreviationCase{1050.0f, "1.0K"},  // 0.5 goes to the even 0
                      AbbreviationCase{1150.0f, "1.2K"},  // 1.5 goes to 2
                      AbbreviationCase{1250.0f, "1.2K"},  // 2.5 goes to 2
                      AbbreviationCase{1260.0f, "1.3K"}, AbbreviationCase{1500.0f, "1.5K"},
                      AbbreviationCase{1960.0f, "1.9K"},  // 9.6 would round to 10: capped
                      AbbreviationCase{1999.0f, "1.9K"}, AbbreviationCase{12345.0f, "12.3K"},
                      AbbreviationCase{999999.0f, "999.9K"}, AbbreviationCase{1000000.0f, "1.0M"},
                      AbbreviationCase{2500000.0f, "2.5M"}, AbbreviationCase{1000000000.0f, "1.0B"},
                      AbbreviationCase{1500000000000.0f, "1500.0B"}, AbbreviationCase{0.0f, "0"},
                      AbbreviationCase{999.5f, "999.5"}, AbbreviationCase{-999.0f, "-999"},
                      AbbreviationCase{-1000.0f, "-1.0K"}, AbbreviationCase{-0.0f, "0"},
                      AbbreviationCase{-1500.0f, "-1.-5K"},  // the remainder keeps the number's sign
                      AbbreviationCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

}  // namespace
}  // namespace vesk::testing
