// The deadlines of GsmLink's workers: a poll past its step deadline and an
// idle listener whose check goes unanswered are abandoned, the modem shows
// "not answering" at once, and the port is opened afresh once the abandoned
// worker has let go of it. A send past its deadline is shown, not abandoned:
// whether its SMS went is not known until it ends.
#include <algorithm>
#include <string>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {

bool GsmLink::abandoned_worker_running() const {
  return std::any_of(abandoned_.begin(), abandoned_.end(), [](const auto& ended) { return !ended->load(); });
}

void GsmLink::KeepAbandoned(HandOverWorker::EndedFlag ended) {
  // Out of its wait on the modem soon, so the port is free soon.
  if (auto modem = working_modem_.lock()) modem->abort();
  working_modem_.reset();
  std::erase_if(abandoned_, [](const auto& flag) { return flag->load(); });
  abandoned_.push_back(std::move(ended));
}

bool GsmLink::PortFreeOfAbandoned() {
  std::erase_if(abandoned_, [](const auto& flag) { return flag->load(); });
  if (abandoned_.empty()) return true;
  // Looked at again shortly; the poll follows once the port is free.
  reconnecting_ = true;
  reconnect_timer_.set_interval(kFirstReconnectDelay);
  if (!closed_) reconnect_timer_.start();
  return false;
}

void GsmLink::PollOverdue() {
  if (!poll_worker_) return;
  WriteGSMLog("Thread " + std::to_string(poll_count_) + " - " + std::string(gsm_text::kPollOverdue));
  ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kPollOverdue), false));
  KeepAbandoned(poll_worker_->Abandon());
  poll_worker_.reset();
  poll_had_connection_ = true;
  PollEnded();
  ModemFreed();
}

void GsmLink::SendOverdue() {
  ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kSendOverdue), false));
}

void GsmLink::StartIdleChecks() {
  check_outstanding_ = false;
  last_checked_ = ctx_.loop.steady_now();  // the worker before talked to the modem just now
  idle_check_timer_.start();
}

void GsmLink::IdleCheckTimerTimer() {
  if (!listening() || !listen_check_) {
    idle_check_timer_.stop();
    return;
  }
  const SteadyTime now = ctx_.loop.steady_now();
  if (check_outstanding_) {
    if (now - check_asked_ >= kIdleCheckDeadline) ListenOverdue();
    return;
  }
  if (now - last_checked_ < kIdleCheckInterval) return;
  check_outstanding_ = true;
  check_asked_ = now;
  listen_check_->store(true);
}

void GsmLink::IdleChecked(int signal, std::optional<bool> network) {
  check_outstanding_ = false;
  last_checked_ = ctx_.loop.steady_now();
  ModemObserved(ModemObservation{.signal = signal, .network = network});
}

void GsmLink::ListenOverdue() {
  WriteGSMLog("Listening - " + std::string(gsm_text::kIdleCheckOverdue));
  ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kIdleCheckOverdue), false));
  idle_check_timer_.stop();
  check_outstanding_ = false;
  // Its connection goes with it: the worker closes it when it comes back.
  KeepAbandoned(listen_worker_->Abandon());
  listen_worker_.reset();
  listen_stop_.reset();
  listen_check_.reset();
  poll_had_connection_ = true;
  ScheduleReconnect();
  ModemFreed();
}

}  // namespace zeb
