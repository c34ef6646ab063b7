#include "common/loop/timer.h"

namespace zeb {

Timer::Timer(EventLoop& loop, Millis interval, Handler handler)
    : loop_(loop), interval_(interval), handler_(std::move(handler)) {}

Timer::~Timer() { disarm(); }

void Timer::start() {
  enabled_ = true;
  disarm();
  arm();
}

void Timer::stop() {
  enabled_ = false;
  disarm();
}

void Timer::set_interval(Millis interval) {
  interval_ = interval;
  if (enabled_) start();
}

void Timer::arm() {
  if (interval_.count() <= 0) return;
  pending_ = loop_.schedule(interval_, [this] { fire(); });
  armed_ = true;
  due_ = loop_.steady_now() + interval_;
}

std::optional<Millis> Timer::time_to_next() const {
  if (!armed_) return std::nullopt;
  const auto left = std::chrono::duration_cast<Millis>(due_ - loop_.steady_now());
  return left.count() > 0 ? left : Millis(0);
}

void Timer::disarm() {
  if (armed_) loop_.cancel(pending_);
  armed_ = false;
}

void Timer::fire() {
  armed_ = false;
  if (!enabled_) return;
  // The next tick is armed before the handler runs, so a stop() or start()
  // inside the handler cancels or replaces it.
  arm();
  if (handler_) handler_();
}

}  // namespace zeb
