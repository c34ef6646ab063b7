/*
 * Runs posted tasks and timers from one io_context on the thread that calls run(). A pending timer
 * is a steady_timer kept in a map under its id until it fires or is cancelled. The map has no
 * lock, so schedule() and cancel() belong on the loop thread, while post() and quit() go straight
 * to the io_context, which takes calls from other threads.
 */
#include "common/loop/real_event_loop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <exception>
#include <iostream>
#include <string>

namespace zeb {

RealEventLoop::RealEventLoop() : loop_thread_(std::this_thread::get_id()) {}

RealEventLoop::~RealEventLoop() {
  for (auto& [id, timer] : timers_) timer->cancel();
}

void RealEventLoop::run() {
  // The constructor noted the creating thread; the loop may run on another one.
  loop_thread_ = std::this_thread::get_id();
  // Without this guard io_.run() would return as soon as no work was left, and an idle loop would
  // end.
  auto guard = boost::asio::make_work_guard(io_);
  for (;;) {
    // After a handler threw, run() may simply be called again: the other
    // handlers are still queued.
    try {
      io_.run();
      return;
    } catch (const std::exception& e) {
      report(e.what());
    } catch (...) {
      report("unknown error");
    }
  }
}

void RealEventLoop::report(std::string_view text) const {
  try {
    if (reporter_) {
      reporter_(text);
      return;
    }
  } catch (...) {
    // The log itself failed (a full disk): standard error still hears it.
  }
  std::cerr << "event loop: " << text << std::endl;
}

void RealEventLoop::quit() { io_.stop(); }

void RealEventLoop::post(Task task) { boost::asio::post(io_, std::move(task)); }

bool RealEventLoop::on_loop_thread() const { return std::this_thread::get_id() == loop_thread_; }

SteadyTime RealEventLoop::steady_now() const { return std::chrono::steady_clock::now(); }

WallTime RealEventLoop::wall_now() const { return std::chrono::system_clock::now(); }

EventLoop::TimerId RealEventLoop::schedule(Millis delay, Task task) {
  TimerId id = next_id_++;
  auto timer = std::make_unique<boost::asio::steady_timer>(io_, delay);
  timer->async_wait([this, id, task = std::move(task)](const boost::system::error_code& ec) {
    // A pending wait that is cancelled still completes, with an error code, and its task is
    // skipped.
    if (ec) return;
    // The entry goes before the task runs, so none is left behind when the task throws.
    timers_.erase(id);
    task();
  });
  timers_.emplace(id, std::move(timer));
  return id;
}

void RealEventLoop::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->cancel();
  timers_.erase(it);
}

}  // namespace zeb
