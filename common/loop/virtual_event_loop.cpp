#include "common/loop/virtual_event_loop.h"

#include <algorithm>

namespace zeb {
namespace {

constexpr std::chrono::milliseconds kLookAgain{20};

}  // namespace

VirtualEventLoop::VirtualEventLoop(WallTime wall_start)
    : wall_start_(wall_start), loop_thread_(std::this_thread::get_id()) {}

WallTime VirtualEventLoop::default_wall_start() {
  // Friday 7 March 2014, 21:05:00 local time: a night at the venue.
  std::tm tm{};
  tm.tm_year = 2014 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 21;
  tm.tm_min = 5;
  // A negative value lets mktime work out whether daylight saving time applies.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

WallTime VirtualEventLoop::wall_now() const {
  return wall_start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(now_.time_since_epoch());
}

void VirtualEventLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
  }
  posted_cv_.notify_all();
}

bool VirtualEventLoop::on_loop_thread() const { return std::this_thread::get_id() == loop_thread_; }

bool VirtualEventLoop::run_one_posted() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return false;
    task = std::move(posted_.front());
    posted_.pop_front();
  }
  // The lock is released by now, so the task may itself call post().
  task();
  return true;
}

void VirtualEventLoop::run_pending() {
  while (run_one_posted()) {
  }
}

void VirtualEventLoop::advance(Millis delta) {
  const SteadyTime target = now_ + delta;
  run_pending();
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    // The timer leaves both maps before its task runs, so the task may cancel or schedule freely.
    // A new timer due by target still runs in this loop.
    auto node = timers_.extract(timers_.begin());
    deadlines_.erase(node.key().second);
    // The clock stops at each deadline, so a repeating timer counts from its due time and not from
    // target.
    now_ = node.key().first;
    node.mapped()();
    run_pending();
  }
  now_ = target;
  run_pending();
}

bool VirtualEventLoop::run_until(const std::function<bool()>& done, Millis real_limit) {
  const auto give_up = std::chrono::steady_clock::now() + real_limit;
  while (true) {
    run_pending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    // Woken by a post, or looks again shortly: a condition may also change
    // on another thread without a post (a worker's thread ending).
    const auto next_look = std::min(give_up, std::chrono::steady_clock::now() + kLookAgain);
    if (!posted_cv_.wait_until(lock, next_look, [this] { return !posted_.empty(); })) {
      if (std::chrono::steady_clock::now() >= give_up) return done();
      lock.unlock();
      if (done()) return true;
    }
  }
}

EventLoop::TimerId VirtualEventLoop::schedule(Millis delay, Task task) {
  TimerId id = next_id_++;
  SteadyTime due = now_ + delay;
  timers_.emplace(std::make_pair(due, id), std::move(task));
  deadlines_.emplace(id, due);
  return id;
}

void VirtualEventLoop::cancel(TimerId id) {
  auto it = deadlines_.find(id);
  if (it == deadlines_.end()) return;
  timers_.erase({it->second, id});
  deadlines_.erase(it);
}

}  // namespace zeb
