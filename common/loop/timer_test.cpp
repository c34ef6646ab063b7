/*
 * Drives Timer and the virtual loop through exact spans of virtual time. Handlers record the
 * elapsed milliseconds, so the expected vectors are exact tick times without tolerances. advance()
 * fires whatever falls due up to and including its target, and a timer arms its next tick from the
 * time of the current one. The loop is declared before its timers, because a timer's destructor
 * may still cancel a tick on it.
 */
#include "common/loop/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "common/loop/virtual_event_loop.h"

namespace zeb {
namespace {

using std::chrono::milliseconds;

long now_ms(const VirtualEventLoop& loop) { return loop.elapsed().count(); }

TEST(TimerTest, FiresEveryIntervalWhileEnabled) {
  VirtualEventLoop loop;
  std::vector<long> ticks;
  Timer timer(loop, milliseconds(1000), [&] { ticks.push_back(now_ms(loop)); });
  timer.start();
  loop.advance(milliseconds(3500));
  EXPECT_EQ(ticks, (std::vector<long>{1000, 2000, 3000}));
  // The tick for 4000 is pending while the clock stands at 3500; stop() cancels it, so the next
  // 5000 ms add nothing.
  timer.stop();
  loop.advance(milliseconds(5000));
  EXPECT_EQ(ticks.size(), 3u);
}

TEST(TimerTest, TellsTheTimeToItsNextTick) {
  VirtualEventLoop loop;
  Timer timer(loop, milliseconds(1000), [] {});
  EXPECT_EQ(timer.time_to_next(), std::nullopt);
  timer.start();
  loop.advance(milliseconds(1300));
  // The tick at 1000 armed the next for 2000, and 2000 - 1300 leaves 700.
  EXPECT_EQ(timer.time_to_next(), milliseconds(700));
  timer.stop();
  EXPECT_EQ(timer.time_to_next(), std::nullopt);
  timer.set_interval(milliseconds(0));
  // With an interval of 0 the timer becomes enabled but arms no tick, so there is no time to tell.
  timer.start();
  EXPECT_EQ(timer.time_to_next(), std::nullopt);
}

TEST(TimerTest, StoppedAndRestartedInsideItsOwnHandler) {
  VirtualEventLoop loop;
  std::vector<long> ticks;
  Timer timer(loop, milliseconds(500));
  timer.set_handler([&] {
    ticks.push_back(now_ms(loop));
    // The tick for 1000 was armed before this handler ran, and stop() cancels it. On the stopped
    // timer set_interval() only stores 2000, and start() then arms the tick for 2500.
    timer.stop();
    EXPECT_FALSE(timer.enabled());
    timer.set_interval(milliseconds(2000));
    timer.start();
  });
  timer.start();
  loop.advance(milliseconds(4600));
  // 500, then every 2000 from the restart.
  EXPECT_EQ(ticks, (std::vector<long>{500, 2500, 4500}));
  EXPECT_TRUE(timer.enabled());
}

TEST(TimerTest, StopInsideHandlerCancelsTheNextTick) {
  VirtualEventLoop loop;
  int ticks = 0;
  Timer timer(loop, milliseconds(100));
  timer.set_handler([&] {
    ++ticks;
    timer.stop();
  });
  timer.start();
  loop.advance(milliseconds(1000));
  EXPECT_EQ(ticks, 1);
}

TEST(TimerTest, NewIntervalRestartsARunningTimer) {
  VirtualEventLoop loop;
  std::vector<long> ticks;
  Timer timer(loop, milliseconds(8000), [&] { ticks.push_back(now_ms(loop)); });
  timer.start();
  loop.advance(milliseconds(3000));
  // The pending tick for 8000 is dropped and the new interval counts from 3000, giving 4000 and
  // 5000 before the clock ends at 5500.
  timer.set_interval(milliseconds(1000));
  loop.advance(milliseconds(2500));
  EXPECT_EQ(ticks, (std::vector<long>{4000, 5000}));
}

// The loop logs what a handler throws and goes on; the timer must still tick.
TEST(TimerTest, AHandlerThatThrowsKeepsItsNextTick) {
  VirtualEventLoop loop;
  std::vector<long> ticks;
  Timer timer(loop, milliseconds(1000), [&] {
    ticks.push_back(now_ms(loop));
    if (ticks.size() == 1) throw std::runtime_error("disk full");
  });
  timer.start();
  // The exception leaves advance() with the clock at 1000 and the tick for 2000 already armed, so
  // the next call still finds it.
  EXPECT_THROW(loop.advance(milliseconds(1000)), std::runtime_error);
  loop.advance(milliseconds(2000));
  EXPECT_EQ(ticks, (std::vector<long>{1000, 2000, 3000}));
}

TEST(TimerTest, ZeroIntervalNeverFires) {
  VirtualEventLoop loop;
  int ticks = 0;
  Timer timer(loop, milliseconds(0), [&] { ++ticks; });
  timer.start();
  loop.advance(milliseconds(10000));
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.enabled());
}

TEST(TimerTest, TimersDueTogetherFireInStartOrder) {
  VirtualEventLoop loop;
  std::string order;
  Timer a(loop, milliseconds(1000), [&] { order += 'a'; });
  Timer b(loop, milliseconds(1000), [&] { order += 'b'; });
  // Equal deadlines are ordered by timer id. b gets the lower id here and rearms first at 1000, so
  // it stays ahead at 2000.
  b.start();
  a.start();
  loop.advance(milliseconds(2000));
  EXPECT_EQ(order, "baba");
}

TEST(VirtualEventLoopTest, InvokeAndWaitFromAWorkerRunsOnTheLoopThread) {
  VirtualEventLoop loop;
  std::vector<int> handed;
  bool finished = false;
  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) {
      loop.invoke_and_wait([&, i] {
        EXPECT_TRUE(loop.on_loop_thread());
        handed.push_back(i);
      });
    }
    // Posted after the third hand-over has returned, so handed is complete once finished is set.
    // Both are written on the loop thread and need no lock.
    loop.post([&] { finished = true; });
  });
  ASSERT_TRUE(loop.run_until([&] { return finished; }));
  worker.join();
  EXPECT_EQ(handed, (std::vector<int>{1, 2, 3}));
}

TEST(VirtualEventLoopTest, WallClockFollowsVirtualTime) {
  VirtualEventLoop loop;
  auto start = loop.wall_now();
  loop.advance(milliseconds(90 * 1000));
  EXPECT_EQ(std::chrono::duration_cast<milliseconds>(loop.wall_now() - start).count(), 90000);
}

}  // namespace
}  // namespace zeb
