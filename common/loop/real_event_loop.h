// The programs' event loop on an Asio io_context. The HTTP server shares the
// same io_context, so requests and timers are handled on one thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include "common/loop/event_loop.h"

namespace zeb {

class RealEventLoop final : public EventLoop {
 public:
  RealEventLoop();
  ~RealEventLoop() override;

  // Runs the loop on the calling thread until quit() is called. A handler
  // that throws does not end the loop: what it threw goes to the error
  // reporter (standard error when none is set) and the loop goes on, so one
  // failing timer tick or request cannot end a night.
  void run();
  // REQUIRES: before run(). When the reporter itself throws, standard error
  // gets the text.
  void set_error_reporter(std::function<void(std::string_view)> reporter) { reporter_ = std::move(reporter); }
  // Safe from any thread.
  void quit();

  boost::asio::io_context& io() { return io_; }

  void post(Task task) override;
  bool on_loop_thread() const override;
  SteadyTime steady_now() const override;
  WallTime wall_now() const override;
  TimerId schedule(Millis delay, Task task) override;
  void cancel(TimerId id) override;

 private:
  void report(std::string_view text) const;

  boost::asio::io_context io_;
  std::function<void(std::string_view)> reporter_;
  std::thread::id loop_thread_;
  TimerId next_id_ = 1;
  std::map<TimerId, std::unique_ptr<boost::asio::steady_timer>> timers_;
};

}  // namespace zeb
