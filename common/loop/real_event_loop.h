// The programs' event loop on an Asio io_context. The HTTP server shares the
// same io_context, so requests and timers are handled on one thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <memory>
#include <thread>

#include "common/loop/event_loop.h"

namespace zeb {

class RealEventLoop final : public EventLoop {
 public:
  RealEventLoop();
  ~RealEventLoop() override;

  // Runs the loop on the calling thread until quit() is called.
  void run();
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
  boost::asio::io_context io_;
  std::thread::id loop_thread_;
  TimerId next_id_ = 1;
  std::map<TimerId, std::unique_ptr<boost::asio::steady_timer>> timers_;
};

}  // namespace zeb
