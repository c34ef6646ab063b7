// The deadlines of GsmLink's workers: a poll past its step deadline is
// abandoned, the modem shows "not answering" at once, and the port is opened
// afresh once the abandoned worker has let go of it. A send past its
// deadline is shown, not abandoned: whether its SMS went is not known until
// it ends. (The idle listener's deadline: held_connection.cpp.)
#include "console/gsm/modem_watchdog.h"

#include <algorithm>
#include <string>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {

void AbandonedWorkers::Keep(HandOverWorker::EndedFlag ended, std::weak_ptr<Modem> working_modem) {
  // Out of its wait on the modem soon, so the port is free soon.
  if (auto modem = working_modem.lock()) modem->abort();
  std::erase_if(abandoned_, [](const auto& flag) { return flag->load(); });
  abandoned_.push_back(std::move(ended));
}

bool AbandonedWorkers::running() const {
  return std::any_of(abandoned_.begin(), abandoned_.end(), [](const auto& ended) { return !ended->load(); });
}

bool AbandonedWorkers::PortFree() {
  std::erase_if(abandoned_, [](const auto& flag) { return flag->load(); });
  return abandoned_.empty();
}

void GsmLink::PollOverdue() {
  if (!poll_worker_) return;
  WriteGSMLog("Thread " + std::to_string(poll_count_) + " - " + std::string(gsm_text::kPollOverdue));
  ModemObserved(ObservedFailure(kModemNotAnswering, std::string(gsm_text::kPollOverdue), false));
  abandoned_.Keep(poll_worker_->Abandon(), std::exchange(working_modem_, {}));
  poll_worker_.reset();
  poll_had_connection_ = true;
  PollEnded();
  ModemFreed();
}

}  // namespace zeb
