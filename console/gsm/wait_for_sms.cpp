#include "console/gsm/wait_for_sms.h"

#include <exception>

#include "common/modem/modem_error_codes.h"

namespace zeb {

void RunWaitForSMS(ListenJob job, const ListenSteps& steps, HandOverWorker::Channel& channel) {
  std::shared_ptr<Modem> modem = std::move(job.modem);
  Modem::LineState why = Modem::LineState::kQuiet;
  try {
    while (!job.stop->load() && why == Modem::LineState::kQuiet) {
      if (job.check && job.check->exchange(false)) {
        // Cheap questions; the first one a silent modem leaves unanswered.
        if (modem->check_ready(0, kModemAppName) != 0) {
          why = Modem::LineState::kLost;
          break;
        }
        const int signal = modem->signal_strength();
        const std::optional<bool> network = modem->network_registered();
        channel.HandOver([&] { steps.checked(signal, network); });
      }
      why = modem->listen(kListenSlice);
    }
  } catch (const WorkerAbandoned&) {
    if (modem && modem->is_connected()) modem->disconnect();
    return;
  } catch (const std::exception&) {
    why = Modem::LineState::kLost;
  }
  if (why == Modem::LineState::kLost && modem->is_connected()) modem->disconnect();
  try {
    channel.HandOver([&] { steps.ended(std::move(modem), why); });
  } catch (const WorkerAbandoned&) {
    // The console is closing: the connection ends here.
    if (modem && modem->is_connected()) modem->disconnect();
  }
}

}  // namespace zeb
