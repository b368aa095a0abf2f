// The scene values' table: one row a name, and every default reads back as itself through its
// own row, so a tuning file that writes out --print-tuning's values changes nothing.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenes/tuning.h"

namespace {

using scenes::DefaultTuning;
using scenes::Tuning;
using scenes::TuningTable;

TEST(TuningTable, EveryNameIsOneRowAndEveryDefaultReadsBackAsItself) {
  std::set<std::string> names;
  for (const auto& row : TuningTable()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    EXPECT_FALSE(row.reason.empty()) << row.name;
    Tuning tuned = DefaultTuning();
    const nlohmann::json shown = nlohmann::json::parse(row.show(DefaultTuning()));
    EXPECT_EQ(row.set(tuned, shown), "") << row.name;
    EXPECT_EQ(row.show(tuned), row.show(DefaultTuning())) << row.name;
  }
}

TEST(TuningTable, ARefusedValueLeavesTheFieldAsItWas) {
  Tuning tuned = DefaultTuning();
  const auto& rows = TuningTable();
  const auto income = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.name == "income"; });
  ASSERT_NE(income, rows.end());
  EXPECT_EQ(income->set(tuned, -1.0), "-1.0 is out of its range 0 to 1e+06");
  EXPECT_EQ(income->set(tuned, "x"), "takes a number (float), not \"x\"");
  EXPECT_EQ(tuned.income, DefaultTuning().income);
  EXPECT_EQ(income->set(tuned, 2), "");
  EXPECT_EQ(tuned.income, 2.0f);
}

}  // namespace
