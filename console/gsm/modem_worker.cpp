#include "console/gsm/modem_worker.h"

namespace zeb {

void ModemWorker::Channel::HandOver(const std::function<void()>& step) {
  if (!alive_->load()) throw WorkerAbandoned();
  // The flag is read again on the loop thread, where the owner clears it,
  // so a step never runs after its owner has gone.
  loop_.invoke_and_wait([&step, alive = alive_] {
    if (!alive->load()) throw WorkerAbandoned();
    step();
  });
}

ModemWorker::ModemWorker(EventLoop& loop) : loop_(loop), alive_(std::make_shared<std::atomic<bool>>(true)) {}

ModemWorker::~ModemWorker() {
  if (!thread_.joinable()) return;
  if (ended_) {
    thread_.join();
    return;
  }
  alive_->store(false);
  thread_.detach();
}

void ModemWorker::Start(Body body, std::function<void()> end_notice) {
  thread_ = std::thread([this, &loop = loop_, alive = alive_, body = std::move(body),
                         end_notice = std::move(end_notice)] {
    Channel channel(loop, alive);
    try {
      body(channel);
    } catch (...) {
      // The body reports its own failures; what escapes it (a failed
      // hand-over, an abandoned worker) must not stop the end notice.
    }
    if (!alive->load()) return;
    loop.post([this, alive, end_notice] {
      if (!alive->load()) return;
      ended_ = true;
      end_notice();
    });
  });
}

void ModemWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace zeb
