// Grid ids: arithmetic (wrapping like 32-bit integers), comparison and text form.
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/utility/matrix_id.h"
#include "support/case_name.h"

namespace vesk::testing {
namespace {

using framework::utility::MatrixId;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The result is computed while the table is being built, so the operators run there and the test
// body only inspects the finished id.
struct ArithmeticCase {
  const char* name;
  MatrixId result;
  std::int32_t row;
  std::int32_t col;
  const char* text;
};
// Readable test names in CTest.
void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.name; }

class MatrixIdArithmeticTest : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(MatrixIdArithmeticTest, GivesANewId) {
  const ArithmeticCase& c = GetParam();
  EXPECT_EQ(c.result.RowId(), c.row);
  EXPECT_EQ(c.result.ColId(), c.col);
  EXPECT_EQ(c.result.ToString(), c.text);
}

// Wrapping keeps the low 32 bits. For SumWraps, 2147483647 + 1 becomes -2147483648, and
// -2147483648 - 1 becomes 2147483647. For ProductWraps, 65536 * 65536 is 2^32 and leaves 0, while
// 3 * 65536 = 196608 still fits. Negating the minimum gives the minimum again, as its positive
// counterpart does not fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixIdArithmeticTest,
    ::testing::Values(ArithmeticCase{"Sum", MatrixId(1, 2) + MatrixId(3, -5), 4, -3, "[4,-3]"},
                      ArithmeticCase{"Scaled", MatrixId(2, 3) * 4, 8, 12, "[8,12]"},
                      ArithmeticCase{"Negated", MatrixId(2, 3) * -1, -2, -3, "[-2,-3]"},
                      ArithmeticCase{"ByZero", MatrixId(2, 3) * 0, 0, 0, "[0,0]"},
                      ArithmeticCase{"SumWraps", MatrixId(kMax, kMin) + MatrixId(1, -1), kMin, kMax,
                                     "[-2147483648,2147483647]"},
                      ArithmeticCase{"NegatedMinimumWraps", MatrixId(kMin, 1) * -1, kMin, -1, "[-2147483648,-1]"},
                      ArithmeticCase{"ProductWraps", MatrixId(65536, 3) * 65536, 0, 196608, "[0,196608]"}),
    test_support::CaseName());

struct ComparisonCase {
  MatrixId a;
  MatrixId b;
  bool equal;
};
// Readable test names in CTest.
void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.a.ToString() << (c.equal ? " == " : " != ") << c.b.ToString(); }

class MatrixIdComparisonTest : public ::testing::TestWithParam<ComparisonCase> {};

// Both operators are called, so a change to one that is not made in the other shows up.
TEST_P(MatrixIdComparisonTest, EqualityAndInequalityAgree) {
  const ComparisonCase& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal);
  EXPECT_EQ(c.a != c.b, !c.equal);
}

// The unequal pairs differ in the column alone, in the row alone, and by swapped values. The last
// catches a comparison that ignores which value is which.
INSTANTIATE_TEST_SUITE_P(Cases, MatrixIdComparisonTest,
                         ::testing::Values(ComparisonCase{MatrixId(1, 2), MatrixId(1, 2), true},
                                           ComparisonCase{MatrixId(1, 2), MatrixId(1, 3), false},
                                           ComparisonCase{MatrixId(1, 2), MatrixId(0, 2), false},
                                           ComparisonCase{MatrixId(1, 2), MatrixId(2, 1), false}));

// The JSON library keeps object keys sorted by default, so ColId comes before RowId whatever order
// they were written in. Reading the value back must restore both numbers, including the negative
// one.
TEST(MatrixIdTest, StoresBothValues) {
  const nlohmann::json json = MatrixId(4, -7);
  EXPECT_EQ(json.dump(), R"({"ColId":-7,"RowId":4})");
  const MatrixId back = json.get<MatrixId>();
  EXPECT_EQ(back, MatrixId(4, -7));
}

}  // namespace
}  // namespace vesk::testing
