/*
 * Tests how page visibility, the attention flag and tab flashing work together in a started
 * console, moving the loop's clock by hand instead of waiting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/core/main_window.h"
#include "console/core/testing/core_harness.h"

namespace zeb {
namespace {

void ReadyHome(const DataHome& home) {
  testing::WriteDefaultTemplates(home);
  testing::WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "1"},
                               {"SETUP", "LastBackup", "07/03/2014"}});
}

TEST(WindowStateTimerTest, FlashesWhileNoPageIsVisibleAndClearsTheFlagWhenOneIs) {
  testing::CoreHarness h(ReadyHome);
  h.Start();  // start-up sets the attention flag
  ASSERT_TRUE(h.ctx().ui.attention());
  h.loop().advance(MainWindow::kWindowStateInterval);
  EXPECT_TRUE(h.window->flashing()) << "no page has said it is visible";

  h.window->ReportVisibility("page-a", true);
  // The report takes effect at once; the clock has not moved since the last check.
  EXPECT_FALSE(h.window->flashing());
  EXPECT_FALSE(h.ctx().ui.attention());

  // Something arrives while the page is hidden.
  h.window->ReportVisibility("page-a", false);
  // The visible report cleared the flag, so it must be set again for flashing to resume.
  h.ctx().ui.SetAttention(true);
  h.loop().advance(MainWindow::kWindowStateInterval);
  EXPECT_TRUE(h.window->flashing());
}

TEST(WindowStateTimerTest, AVisibleReportThatIsNotRepeatedRunsOut) {
  testing::CoreHarness h(ReadyHome);
  h.Start();
  h.window->ReportVisibility("page-a", true);
  h.ctx().ui.SetAttention(true);
  // The report is now one interval short of its lifetime and still counts.
  h.loop().advance(kVisibleReportLifetime - MainWindow::kWindowStateInterval);
  EXPECT_FALSE(h.window->flashing());
  EXPECT_FALSE(h.ctx().ui.attention()) << "a visible page clears the flag";
  h.ctx().ui.SetAttention(true);
  // Two more intervals make the report one interval older than its lifetime, so the timer finds no
  // visible page.
  h.loop().advance(2 * MainWindow::kWindowStateInterval);
  EXPECT_TRUE(h.window->flashing()) << "the page went away without a word";
}

}  // namespace
}  // namespace zeb
