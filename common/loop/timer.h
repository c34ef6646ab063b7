// A repeating timer in the manner of a desktop toolkit's timer: an interval,
// an enabled flag and one handler. The handler runs on the loop thread every
// interval while the timer is enabled. A timer may be stopped, restarted or
// given a new interval from inside its own handler. Interval 0 never fires.
//
// REQUIRES: every method is called on the loop thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/loop/event_loop.h"

namespace zeb {

class Timer {
 public:
  using Handler = std::function<void()>;

  Timer(EventLoop& loop, Millis interval, Handler handler = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void set_handler(Handler handler) { handler_ = std::move(handler); }

  // Starts the timer; a running timer starts its interval afresh.
  void start();
  void stop();
  void set_enabled(bool enabled) { enabled ? start() : stop(); }
  bool enabled() const { return enabled_; }

  // A new interval restarts a running timer, as the toolkit's timers do.
  void set_interval(Millis interval);
  Millis interval() const { return interval_; }
  // Time until the next tick; nullopt while no tick is due (stopped, or an
  // interval of 0).
  std::optional<Millis> time_to_next() const;

 private:
  void arm();
  void disarm();
  void fire();

  EventLoop& loop_;
  Millis interval_;
  Handler handler_;
  bool enabled_ = false;
  bool armed_ = false;
  SteadyTime due_{};
  EventLoop::TimerId pending_ = 0;
};

}  // namespace zeb
