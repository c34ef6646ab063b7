// Moves a benchmark console's virtual clock with the real one and runs what
// the modem workers hand over as it comes, so the console's timers keep
// their real pace while the workers talk to a real (or scripted) modem.
// One thread: the benchmark's, which is the console's loop thread.
#pragma once

#include <unistd.h>

#include <chrono>
#include <functional>

#include "common/loop/virtual_event_loop.h"

namespace zeb::bench {

class RealPace {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RealPace(VirtualEventLoop& loop) : loop_(loop), start_(Clock::now()), base_(loop.elapsed()) {}

  void Turn() {
    loop_.run_pending();
    const auto real = std::chrono::duration_cast<Millis>(Clock::now() - start_);
    const Millis behind = real - (loop_.elapsed() - base_);
    if (behind > Millis(0)) loop_.advance(behind);
  }
  // False when limit went by first.
  bool RunUntil(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > end) return false;
      Turn();
      ::usleep(100);
    }
    return true;
  }
  void RunFor(Clock::duration how_long) {
    RunUntil([] { return false; }, how_long);
  }

 private:
  VirtualEventLoop& loop_;
  Clock::time_point start_;
  Millis base_;
};

}  // namespace zeb::bench
