// The picture worker: one thread that decodes, turns and shrinks pictures
// (a 80-megapixel photo takes seconds and hundreds of MB), so the loop
// never waits on a picture. The loop hands a job over and takes its result
// back: work runs on the worker and touches only what it carries and files
// no loop code writes meanwhile; done then runs on the loop thread, with
// what work threw, if anything. Jobs run one at a time in the order given,
// which also bounds the memory they take.
//
// REQUIRES: constructed, used and destroyed on the loop thread, which
// outlives it. The destructor waits for the job running; jobs still waiting
// and every done not yet run are dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "common/loop/event_loop.h"

namespace zeb {

class PictureJobs {
 public:
  explicit PictureJobs(EventLoop& loop);
  ~PictureJobs();
  PictureJobs(const PictureJobs&) = delete;
  PictureJobs& operator=(const PictureJobs&) = delete;

  void Run(std::function<void()> work, std::function<void(std::exception_ptr)> done);

  // Jobs given whose done has not run yet.
  std::size_t pending() const { return pending_; }

 private:
  struct Job {
    std::function<void()> work;
    std::function<void(std::exception_ptr)> done;
  };
  void Serve();

  EventLoop& loop_;
  std::shared_ptr<bool> alive_;  // read and written on the loop thread only
  std::size_t pending_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zeb
