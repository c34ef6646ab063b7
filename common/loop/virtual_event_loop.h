// An event loop whose clock moves only when a test says so. advance() runs
// posted tasks and every timer that falls due, in deadline order, so tests of
// timed behaviour never sleep. The thread that creates it is its loop thread.
//
// Worker threads may post() and invoke_and_wait() as on the real loop; a test
// that waits for a worker calls run_until(), which blocks on the worker's
// posts (not on time) until the condition holds.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "common/loop/event_loop.h"

namespace zeb {

class VirtualEventLoop final : public EventLoop {
 public:
  // wall_start: the calendar time at virtual time zero.
  explicit VirtualEventLoop(WallTime wall_start = default_wall_start());

  static WallTime default_wall_start();

  // Moves the clock forward by delta, running everything that falls due.
  void advance(Millis delta);
  // Runs the tasks posted so far (and those they post) without moving time.
  void run_pending();
  // Runs posted tasks as they arrive until done() holds, looking at done()
  // after each and every few milliseconds. Returns false when real_limit
  // passes first (a hung worker), so a test fails instead of hanging.
  bool run_until(const std::function<bool()>& done, Millis real_limit = Millis(20000));

  Millis elapsed() const { return std::chrono::duration_cast<Millis>(now_.time_since_epoch()); }

  void post(Task task) override;
  bool on_loop_thread() const override;
  SteadyTime steady_now() const override { return now_; }
  WallTime wall_now() const override;
  TimerId schedule(Millis delay, Task task) override;
  void cancel(TimerId id) override;

 private:
  bool run_one_posted();

  WallTime wall_start_;
  SteadyTime now_{};
  std::thread::id loop_thread_;
  TimerId next_id_ = 1;
  // Ordered by deadline, then by scheduling order.
  std::map<std::pair<SteadyTime, TimerId>, Task> timers_;
  std::map<TimerId, SteadyTime> deadlines_;

  mutable std::mutex mutex_;
  std::condition_variable posted_cv_;
  std::deque<Task> posted_;
};

}  // namespace zeb
