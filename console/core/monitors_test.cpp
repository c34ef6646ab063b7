/*
 * Checks the parser on fixed text and ListMonitors with small commands, so no display server is
 * needed.
 */
#include "console/core/monitors.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(MonitorsTest, ReadsTheListOfXrandr) {
  const auto monitors = ParseMonitorList(
      "Monitors: 3\n"
      " 0: +*DP-1 1920/530x1080/300+0+0  DP-1\n"
      " 1: +HDMI-1 1280/340x1024/270+1920+0  HDMI-1\n"
      " 2: +VIRTUAL 800/1x600/1+-800+-600  VIRTUAL\n");
  ASSERT_TRUE(monitors);
  ASSERT_EQ(monitors->size(), 3u);
  EXPECT_EQ((*monitors)[0].name, "DP-1");
  EXPECT_EQ((*monitors)[1].x, 1920);
  EXPECT_EQ((*monitors)[1].width, 1280);
  EXPECT_EQ((*monitors)[1].height, 1024);
  EXPECT_EQ((*monitors)[2].x, -800);
  EXPECT_EQ((*monitors)[2].y, -600);
}

TEST(MonitorsTest, NothingUsableMeansTheMachineCannotTell) {
  // The last text has the right words around a geometry that does not parse, so the line is
  // skipped and nothing remains.
  for (const char* text : {"", "Monitors: 0\n", "Can't open display\n", " 0: +*DP-1 garbage  DP-1\n"})
    EXPECT_EQ(ParseMonitorList(text), std::nullopt) << text;
  // Three ways to fail: a program that cannot be started, one that exits with a non-zero status,
  // and no command at all.
  EXPECT_EQ(ListMonitors("no-such-program-here --listmonitors"), std::nullopt);
  EXPECT_EQ(ListMonitors("false"), std::nullopt);
  EXPECT_EQ(ListMonitors(""), std::nullopt);
}

TEST(MonitorsTest, RunsTheCommand) {
  // No shell sees this line, so the asterisk reaches echo as it stands.
  const auto monitors = ListMonitors("echo 0: +*DP-1 1024/1x768/1+0+0 DP-1");
  ASSERT_TRUE(monitors);
  EXPECT_EQ(monitors->front().width, 1024);
}

}  // namespace
}  // namespace zeb
