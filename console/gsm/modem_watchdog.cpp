#include "console/gsm/modem_watchdog.h"

#include <algorithm>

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

}  // namespace zeb
