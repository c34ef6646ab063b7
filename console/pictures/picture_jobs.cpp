/*
 * Passes jobs through a mutex-guarded queue to one thread, which posts each completion back to the
 * event loop.
 */
#include "console/pictures/picture_jobs.h"

namespace zeb {

// thread_ is declared last, so Serve starts with the other members already built.
PictureJobs::PictureJobs(EventLoop& loop)
    : loop_(loop), alive_(std::make_shared<bool>(true)), thread_([this] { Serve(); }) {}

PictureJobs::~PictureJobs() {
  *alive_ = false;
  {
    // Set under the lock, or the worker could miss the wake between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

void PictureJobs::Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
  ++pending_;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(work), std::move(done)});
  }
  wake_.notify_one();
}

void PictureJobs::Serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    std::exception_ptr failure;
    try {
      job.work();
    } catch (...) {
      // An exception leaving the thread function would end the program.
      failure = std::current_exception();
    }
    job.work = nullptr;  // what the job held goes now, on this thread
    loop_.post([alive = alive_, this, done = std::move(job.done), failure] {
      // The posted call can outlive this object, so the shared flag is tested before any member is
      // touched.
      if (!*alive) return;
      --pending_;
      if (done) done(failure);
    });
  }
}

}  // namespace zeb
