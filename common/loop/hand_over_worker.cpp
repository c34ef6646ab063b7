#include "common/loop/hand_over_worker.h"

namespace zeb {

void HandOverWorker::Channel::HandOver(const std::function<void()>& step) {
  if (!alive_->load()) throw WorkerAbandoned();
  // The flag is read again on the loop thread, where the owner clears it,
  // so a step never runs after its owner has gone.
  loop_.invoke_and_wait([&] {
    if (!alive_->load()) throw WorkerAbandoned();
    if (on_step_) on_step_();
    step();
  });
}

HandOverWorker::HandOverWorker(EventLoop& loop)
    : loop_(loop),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      ended_(std::make_shared<std::atomic<bool>>(false)),
      thread_ended_(std::make_shared<std::atomic<bool>>(false)),
      deadline_(loop, Millis(0)) {}

HandOverWorker::~HandOverWorker() {
  if (!thread_.joinable()) return;
  if (ended_->load()) {
    thread_.join();
    return;
  }
  Abandon();
}

void HandOverWorker::set_deadline(Millis step, std::function<void()> overdue, std::optional<Millis> first_step) {
  overdue_ = std::move(overdue);
  step_deadline_ = step;
  first_step_deadline_ = first_step;
  deadline_.set_handler([this] {
    deadline_.stop();
    if (alive_->load() && overdue_) overdue_();
  });
}

void HandOverWorker::Start(Body body, std::function<void()> end_notice) {
  std::function<void()> on_step;
  if (overdue_) {
    deadline_.set_interval(first_step_deadline_.value_or(step_deadline_));
    deadline_.start();
    // Runs only while alive, so this is still there.
    on_step = [this] {
      if (deadline_.interval() != step_deadline_) deadline_.set_interval(step_deadline_);
      deadline_.start();
    };
  }
  thread_ = std::thread([this, &loop = loop_, alive = alive_, ended = ended_, thread_ended = thread_ended_,
                         body = std::move(body), end_notice = std::move(end_notice), on_step = std::move(on_step)] {
    Channel channel(loop, alive, on_step);
    try {
      body(channel);
    } catch (...) {
      // The body reports its own failures; what escapes it (a failed
      // hand-over, an abandoned worker) must not stop the end notice.
    }
    thread_ended->store(true);
    if (!alive->load()) return;
    loop.post([this, alive, ended, end_notice] {
      if (!alive->load()) return;
      ended->store(true);
      deadline_.stop();
      end_notice();
    });
  });
}

void HandOverWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

HandOverWorker::EndedFlag HandOverWorker::Abandon() {
  alive_->store(false);
  deadline_.stop();
  if (thread_.joinable()) thread_.detach();
  return thread_ended_;
}

}  // namespace zeb
