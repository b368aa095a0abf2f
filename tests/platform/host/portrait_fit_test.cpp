// Window shapes the desktop window snaps back to.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/portrait_fit.h"

namespace host {

// Makes a failed comparison print shapes such as 540x960. It stands outside the unnamed namespace
// so that argument-dependent lookup from inside gtest can find it.
std::ostream& operator<<(std::ostream& out, const WindowShape& shape) {
  return out << shape.width << "x" << shape.height;
}

namespace {

struct FitCase {
  WindowShape given;
  WindowShape fitted;
  friend void PrintTo(const FitCase& c, std::ostream* out) { *out << c.given.width << "x" << c.given.height; }
};

class FitPortraitCases : public ::testing::TestWithParam<FitCase> {};

// The allowed shapes run from 9:16 to 9:21. At height 960 the widest is 960 * 9 / 16 = 540, so
// 1280x960 keeps its height and is narrowed. At width 540 the tallest is 540 * 21 / 9 = 1260, so
// 540x2000 keeps its width.
TEST_P(FitPortraitCases, KeepsPortraitPhoneShapes) { EXPECT_EQ(FitPortrait(GetParam().given), GetParam().fitted); }

INSTANTIATE_TEST_SUITE_P(Shapes, FitPortraitCases,
                         ::testing::Values(FitCase{{540, 960}, {540, 960}},     // 9:16 stays
                                           FitCase{{540, 1260}, {540, 1260}},   // 9:21 stays
                                           FitCase{{500, 1000}, {500, 1000}},   // in between
                                           FitCase{{1280, 960}, {540, 960}},    // landscape: narrowed
                                           FitCase{{540, 2000}, {540, 1260}},   // too tall: cut
                                           FitCase{{0, 960}, {0, 960}}),        // degenerate: left alone
                         [](const ::testing::TestParamInfo<FitCase>& shape) {
                           // Becomes part of the test's name, which must be unique within the
                           // suite, so no two cases may share a given shape.
                           return std::to_string(shape.param.given.width) + "x" + std::to_string(shape.param.given.height);
                         });

}  // namespace
}  // namespace host
