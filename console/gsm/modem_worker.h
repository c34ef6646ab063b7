// One modem worker thread (the poller, the sender, the connection test). The
// worker talks only to its own modem; everything else it needs runs on the
// loop thread through HandOver, which waits until the step has run there
// (the loop's invoke_and_wait). When the body returns, the end notice is
// posted to the loop.
//
// Start, Join and the destructor: loop thread. HandOver: the worker thread.
// REQUIRES: the loop outlives every worker that was started on it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common/loop/event_loop.h"

namespace zeb {

// Thrown out of HandOver when the worker's owner has gone (the program is
// closing): the worker cleans up its modem and ends without another step.
class WorkerAbandoned : public std::runtime_error {
 public:
  WorkerAbandoned() : std::runtime_error("the modem worker was abandoned") {}
};

class ModemWorker {
 public:
  // What the worker body may do besides talking to its modem.
  class Channel {
   public:
    // Runs step on the loop thread and returns once it has run; rethrows
    // what step threw. Throws WorkerAbandoned when the owner has gone.
    void HandOver(const std::function<void()>& step);

   private:
    friend class ModemWorker;
    Channel(EventLoop& loop, std::shared_ptr<std::atomic<bool>> alive) : loop_(loop), alive_(std::move(alive)) {}
    EventLoop& loop_;
    std::shared_ptr<std::atomic<bool>> alive_;
  };
  using Body = std::function<void(Channel&)>;

  explicit ModemWorker(EventLoop& loop);
  // A worker still running is left to end on its own: none of its later
  // steps and not its end notice will run.
  ~ModemWorker();
  ModemWorker(const ModemWorker&) = delete;
  ModemWorker& operator=(const ModemWorker&) = delete;

  // Runs body on a thread of its own; end_notice runs on the loop thread
  // after body has returned (also when it threw).
  // REQUIRES: not started before.
  void Start(Body body, std::function<void()> end_notice);

  // Waits for the thread, which has ended or is ending.
  // REQUIRES: its end notice has run.
  void Join();

 private:
  EventLoop& loop_;
  std::shared_ptr<std::atomic<bool>> alive_;
  std::thread thread_;
  bool ended_ = false;
};

}  // namespace zeb
