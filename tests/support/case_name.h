#pragma once
// Names the cases of a parameterised test after their `name` member. Each case struct also gets a
// PrintTo friend printing that name, so gtest never prints a case as raw bytes:
//   friend void PrintTo(const MyCase& c, std::ostream* out) { *out << c.name; }
#include <string>

#include <gtest/gtest.h>

namespace test_support {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    return std::string(param.param.name);
  }
};

}  // namespace test_support
