/*
 * Tests the drawing of a bar as a pure function, then a TerminalView whose streams are strings.
 * The exact text on the error stream shows when a bar is drawn, skipped or ended.
 */
#include "updatemanager/cli/terminal_view.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zeb {
namespace {

TEST(ProgressBarTest, Renders) {
  EXPECT_EQ(RenderProgressBar(0, 100, 10), "[----------]   0%");
  EXPECT_EQ(RenderProgressBar(55, 100, 10), "[#####-----]  55%");
  EXPECT_EQ(RenderProgressBar(100, 100, 10), "[##########] 100%");
  EXPECT_EQ(RenderProgressBar(150, 100, 10), "[##########] 100%") << "never past the end";
  // 3 << 20 is 3145728 bytes, exactly 3.0 MB.
  EXPECT_EQ(RenderProgressBar(3 << 20, 0, 4), "[    ] 3.0 MB") << "size unknown";
}

TEST(TerminalViewTest, AnswersAndBars) {
  // Three lines for four questions, so the last one meets the end of the input.
  std::istringstream in("yes\n n \nY\n");
  std::ostringstream out, err;
  TerminalView view(in, out, err, {.bars = true});
  EXPECT_TRUE(view.Confirm("Update:a\nWould you like to processed?"));
  EXPECT_FALSE(view.Confirm("q2"));
  EXPECT_TRUE(view.Confirm("q3"));
  EXPECT_FALSE(view.Confirm("q4")) << "the end of the input is No";

  view.SetProgress(50, 100);
  view.SetProgress(50, 100);  // unchanged: not drawn again
  view.AddMemoLine("Update1 installed");
  // One drawing for two equal calls; the final newline comes from the memo line ending the bar.
  // 100 bytes round to 0.0 MB.
  EXPECT_EQ(err.str(), "\r[###############---------------]  50% of 0.0 MB\x1b[K\n");
  EXPECT_NE(out.str().find("Update1 installed\n"), std::string::npos);

  std::ostringstream quiet_err;
  // The input is already used up, so a Yes can come only from assume_yes.
  TerminalView quiet(in, out, quiet_err, {.bars = false, .assume_yes = true});
  EXPECT_TRUE(quiet.Confirm("q5"));
  quiet.SetProgress(1, 2);
  quiet.SetUnpackProgress(50, "ZEB/a.txt", 50);
  EXPECT_EQ(quiet_err.str(), "") << "no bars off a terminal";
}

}  // namespace
}  // namespace zeb
