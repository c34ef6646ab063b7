// One worker thread of a small tool (a bulk send run, a port scan, an inbox
// read). The worker talks only to its own modem; everything else runs on the
// loop thread through HandOver, which waits until the step has run there.
// When the body returns, the end notice runs on the loop thread.
//
// Start and the destructor: loop thread. HandOver: the worker thread.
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
// closing): the body cleans up its modem and ends.
class WorkerAbandoned : public std::runtime_error {
 public:
  WorkerAbandoned() : std::runtime_error("the worker was abandoned") {}
};

class ToolWorker {
 public:
  class Channel {
   public:
    // Runs step on the loop thread and returns once it has run; rethrows
    // what step threw. Throws WorkerAbandoned when the owner has gone.
    void HandOver(const std::function<void()>& step);

   private:
    friend class ToolWorker;
    Channel(EventLoop& loop, std::shared_ptr<std::atomic<bool>> alive) : loop_(loop), alive_(std::move(alive)) {}
    EventLoop& loop_;
    std::shared_ptr<std::atomic<bool>> alive_;
  };
  using Body = std::function<void(Channel&)>;

  explicit ToolWorker(EventLoop& loop);
  // A worker still running is left to end on its own; none of its later
  // steps and not its end notice run.
  ~ToolWorker();
  ToolWorker(const ToolWorker&) = delete;
  ToolWorker& operator=(const ToolWorker&) = delete;

  // Runs body on a thread of its own; end_notice runs on the loop thread
  // after body has returned (also when it threw). REQUIRES: not started.
  void Start(Body body, std::function<void()> end_notice);

 private:
  EventLoop& loop_;
  std::shared_ptr<std::atomic<bool>> alive_;
  std::shared_ptr<std::atomic<bool>> ended_;
  std::thread thread_;
};

}  // namespace zeb
