/*
 * Listens in short slices until it is stopped or a slice ends with something other than kQuiet,
 * then hands the connection back.
 */
#include "console/gsm/wait_for_sms.h"

#include <exception>

namespace zeb {

void RunWaitForSMS(ListenJob job, const ListenSteps& steps, ModemWorker::Channel& channel) {
  std::shared_ptr<Modem> modem = std::move(job.modem);
  Modem::LineState why = Modem::LineState::kQuiet;
  try {
    while (!job.stop->load() && why == Modem::LineState::kQuiet) why = modem->listen(kListenSlice);
  } catch (const std::exception&) {
    why = Modem::LineState::kLost;
  }
  if (why == Modem::LineState::kLost && modem->is_connected()) modem->disconnect();
  try {
    // Once the step has moved modem out it is null here, so the handler below disconnects only a
    // connection this function still holds.
    channel.HandOver([&] { steps.ended(std::move(modem), why); });
  } catch (const WorkerAbandoned&) {
    // The console is closing: the connection ends here.
    if (modem && modem->is_connected()) modem->disconnect();
  }
}

}  // namespace zeb
