// One worker thread of a program (the console's poller, sender, listener and
// connection test; a tool's bulk run, port scan or inbox read). The worker
// talks only to its own modem; everything else it needs runs on the loop
// thread through HandOver, which waits until the step has run there (the
// loop's invoke_and_wait). When the body returns, the end notice is posted
// to the loop.
//
// A worker may be given a deadline: the longest it may go without a
// hand-over (from its start, between two steps, and from the last step to
// its end). A modem that stops answering can keep a thread inside the modem
// library far longer than that; when the deadline passes the owner is told
// on the loop thread and usually abandons the worker.
//
// Start, set_deadline, Join, Abandon and the destructor: loop thread.
// HandOver: the worker thread.
// REQUIRES: the loop outlives every worker that was started on it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "common/loop/event_loop.h"
#include "common/loop/timer.h"

namespace zeb {

// Thrown out of HandOver when the worker's owner has gone (the program is
// closing, or the worker was abandoned): the worker cleans up its modem and
// ends without another step.
class WorkerAbandoned : public std::runtime_error {
 public:
  WorkerAbandoned() : std::runtime_error("the worker was abandoned") {}
};

class HandOverWorker {
 public:
  // What the worker body may do besides talking to its modem.
  class Channel {
   public:
    // Runs step on the loop thread and returns once it has run; rethrows
    // what step threw. Throws WorkerAbandoned when the owner has gone.
    void HandOver(const std::function<void()>& step);

   private:
    friend class HandOverWorker;
    Channel(EventLoop& loop, std::shared_ptr<std::atomic<bool>> alive, std::function<void()> on_step)
        : loop_(loop), alive_(std::move(alive)), on_step_(std::move(on_step)) {}
    EventLoop& loop_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::function<void()> on_step_;  // loop thread, before each step
  };
  using Body = std::function<void(Channel&)>;
  // True once the worker's thread has ended.
  using EndedFlag = std::shared_ptr<const std::atomic<bool>>;

  explicit HandOverWorker(EventLoop& loop);
  // A worker still running is left to end on its own: none of its later
  // steps and not its end notice will run.
  ~HandOverWorker();
  HandOverWorker(const HandOverWorker&) = delete;
  HandOverWorker& operator=(const HandOverWorker&) = delete;

  // overdue runs on the loop thread, once, when the worker has gone longer
  // than step without a hand-over (first_step, when given, for the time to
  // its first one). REQUIRES: before Start.
  void set_deadline(Millis step, std::function<void()> overdue, std::optional<Millis> first_step = {});

  // Runs body on a thread of its own; end_notice runs on the loop thread
  // after body has returned (also when it threw).
  // REQUIRES: not started before.
  void Start(Body body, std::function<void()> end_notice);

  // Waits for the thread, which has ended or is ending.
  // REQUIRES: its end notice has run.
  void Join();

  // Leaves the worker to end on its own, as the destructor does; the flag
  // says when its thread has ended (a stuck modem call has returned and the
  // port is free again).
  EndedFlag Abandon();

 private:
  EventLoop& loop_;
  std::shared_ptr<std::atomic<bool>> alive_;
  std::shared_ptr<std::atomic<bool>> ended_;         // the end notice has run
  std::shared_ptr<std::atomic<bool>> thread_ended_;  // the thread is past its body
  Timer deadline_;
  Millis step_deadline_{0};
  std::optional<Millis> first_step_deadline_;
  std::function<void()> overdue_;
  std::thread thread_;
};

}  // namespace zeb
