// The event loop is the one thread that owns all program state: the HTTP
// server, every timer and every subsystem of the console run on it, so no
// locks are needed. Worker threads (the modem workers) reach it only through
// post() and invoke_and_wait().
//
// Two implementations exist: RealEventLoop (Asio, wall time) for the
// programs, and VirtualEventLoop (a clock the test advances) for tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zeb {

using Millis = std::chrono::milliseconds;
using SteadyTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

class EventLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  virtual ~EventLoop() = default;

  // Safe from any thread: queues task to run on the loop thread.
  virtual void post(Task task) = 0;

  // From a worker thread: runs task on the loop thread and returns once it
  // has run there (the workers' synchronous hand-over). On the loop thread
  // itself the task simply runs.
  void invoke_and_wait(Task task);

  // True when called on the thread that runs the loop.
  virtual bool on_loop_thread() const = 0;

  // Monotonic time and calendar time of this loop; virtual in tests.
  virtual SteadyTime steady_now() const = 0;
  virtual WallTime wall_now() const = 0;

  // REQUIRES: loop thread. Runs task once after delay unless cancelled.
  // Used by Timer; other code should use Timer.
  virtual TimerId schedule(Millis delay, Task task) = 0;
  virtual void cancel(TimerId id) = 0;
};

}  // namespace zeb
