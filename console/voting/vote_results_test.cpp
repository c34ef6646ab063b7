#include "console/voting/vote_results.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(ResultLabelTextTest, OneDecimalWithExactHalvesAwayFromZero) {
  struct Case {
    std::int64_t count, total;
    const char* label;
  };
  const Case cases[] = {
      // Exact halves of a tenth; a float share lands just below the first five.
      {23, 80, "28.8%"}, {41, 80, "51.3%"}, {51, 80, "63.8%"}, {29, 400, "7.3%"}, {207, 400, "51.8%"},
      {57, 80, "71.3%"}, {3, 16, "18.8%"}, {1, 400, "0.3%"}, {1, 2000, "0.1%"}, {1999, 2000, "100.0%"},
      // Not halves: the nearest tenth.
      {1, 3, "33.3%"}, {2, 3, "66.7%"}, {667, 1600, "41.7%"}, {1, 2001, "0.0%"},
      {0, 80, "0.0%"}, {80, 80, "100.0%"}, {3, 4, "75.0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultLabelText(c.count, c.total), c.label) << c.count << " of " << c.total;
}

}  // namespace
}  // namespace zeb
