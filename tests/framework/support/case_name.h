#pragma once
// Names the cases of a parameterised test after their `name` member.
#include <string>

#include <gtest/gtest.h>

namespace vesk::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    return std::string(param.param.name);
  }
};

}  // namespace vesk::testing
