/*
 * Drives a report with made-up times through one long burst and a burst of one, checking the lines
 * it writes at the edges of kQuiet.
 */
#include "console/server/burst_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

TEST(BurstReportTest, WritesTheFirstOfABurstAndItsCountOnceQuiet) {
  std::vector<std::string> lines;
  BurstReport report("accept", [&](const std::string& line) { lines.push_back(line); });
  SteadyTime t{};
  // The first is written and 9999 are counted, each 1 ms after the one before.
  for (int i = 0; i < 10000; ++i) report.failed(t += Millis(1), "accept - Too many open files");
  ASSERT_EQ(lines, std::vector<std::string>{"accept - Too many open files (more like it are counted, not written)"});

  report.succeeded(t + BurstReport::kQuiet - Millis(1));  // working between failures: still the burst
  // 59999 ms after the last failure is still inside kQuiet, so this one brings the count to 10000.
  report.failed(t += BurstReport::kQuiet - Millis(1), "accept - Too many open files");
  EXPECT_EQ(lines.size(), 1u);

  report.succeeded(t + BurstReport::kQuiet);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "accept - 10000 more like it");

  // The next burst is written again; a burst of one leaves no count.
  report.failed(t += Millis(120000), "accept - No buffer space available");
  // Nothing was counted, so ending this burst writes no line.
  report.succeeded(t + BurstReport::kQuiet);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "accept - No buffer space available (more like it are counted, not written)");
}

}  // namespace
}  // namespace zeb
