/*
 * Drives TimersReset by advancing the test console's loop, to check what is stopped, what starts
 * again and when the message appears.
 */
#include "console/consolelocks/timers_reset.h"

#include <gtest/gtest.h>

#include "console/testing/test_console.h"

namespace zeb {
namespace {

TEST(TimersResetTest, StopsWhatRunsAndStartsItAgainAfterThePause) {
  testing::TestConsole console;
  int ticks = 0;
  Timer poll(console.loop(), Millis(1000), [&] { ++ticks; });
  Timer held(console.loop(), Millis(1000), [&] { ++ticks; });  // stopped for the run
  poll.start();
  TimersReset reset(console.ctx());
  reset.Add("GetTxtTimer", poll);
  reset.Add("OuputTimer", held);

  ASSERT_TRUE(reset.Reset());
  EXPECT_FALSE(poll.enabled());
  EXPECT_FALSE(reset.Reset());  // one at a time
  // One millisecond short of the 2000 ms pause: nothing has ticked or been shown yet.
  console.loop().advance(Millis(1999));
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(console.ctx().ui.pending_messages().empty());

  console.loop().advance(Millis(1));
  EXPECT_TRUE(poll.enabled());
  EXPECT_FALSE(held.enabled());
  ASSERT_EQ(console.ctx().ui.pending_messages().size(), 1u);
  EXPECT_EQ(console.ctx().ui.pending_messages().front().text, kTimersReset);
  // One full interval after the restart, so poll ticks once, while held adds nothing to the count
  // they share.
  console.loop().advance(Millis(1000));
  EXPECT_EQ(ticks, 1);  // it goes on
  EXPECT_TRUE(reset.Reset());
}

TEST(TimersResetTest, AClosingConsoleKeepsItsTimersStopped) {
  testing::TestConsole console;
  Timer poll(console.loop(), Millis(1000), [] {});
  poll.start();
  TimersReset reset(console.ctx());
  reset.Add("GetTxtTimer", poll);
  reset.Reset();
  console.ctx().closing = true;
  // The pause still runs out and Restart is called, but closing makes it skip the start.
  console.loop().advance(TimersReset::kPause);
  EXPECT_FALSE(poll.enabled());
}

}  // namespace
}  // namespace zeb
