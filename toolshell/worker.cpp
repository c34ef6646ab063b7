#include "toolshell/worker.h"

namespace zeb {

void ToolWorker::Channel::HandOver(const std::function<void()>& step) {
  if (!alive_->load()) throw WorkerAbandoned();
  // Checked again on the loop thread, where the owner clears it, so a step
  // never runs after its owner has gone.
  loop_.invoke_and_wait([&step, alive = alive_] {
    if (!alive->load()) throw WorkerAbandoned();
    step();
  });
}

ToolWorker::ToolWorker(EventLoop& loop)
    : loop_(loop),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      ended_(std::make_shared<std::atomic<bool>>(false)) {}

ToolWorker::~ToolWorker() {
  if (!thread_.joinable()) return;
  if (ended_->load()) {
    thread_.join();
    return;
  }
  alive_->store(false);
  thread_.detach();
}

void ToolWorker::Start(Body body, std::function<void()> end_notice) {
  thread_ = std::thread([&loop = loop_, alive = alive_, ended = ended_, body = std::move(body),
                         end_notice = std::move(end_notice)] {
    Channel channel(loop, alive);
    try {
      body(channel);
    } catch (...) {
      // The body reports its own failures; what escapes it (an abandoned
      // worker) must not stop the end notice.
    }
    if (!alive->load()) return;
    loop.post([alive, ended, end_notice] {
      if (!alive->load()) return;
      ended->store(true);
      end_notice();
    });
  });
}

}  // namespace zeb
