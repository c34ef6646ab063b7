#include "console/gsm/send_sms.h"

#include <exception>
#include <memory>

namespace zeb {
namespace {

struct DisconnectOnExit {
  std::unique_ptr<Modem>& modem;
  ~DisconnectOnExit() {
    if (modem && modem->is_connected()) modem->disconnect();
  }
};

std::string SendErrorText(Modem& modem) {
  return "Error (" + std::to_string(modem.error_code()) + "): " + modem.error_description() + " - " +
         modem.manufacturer() + " " + modem.model() + " (Thread Send SMS)";
}

}  // namespace

void RunSendSMS(const SendJob& job, const SendSteps& steps, ModemWorker::Channel& channel) {
  std::unique_ptr<Modem> modem;
  DisconnectOnExit disconnect{modem};
  std::string error_text;
  try {
    modem = job.make_modem();
    modem->set_serial_settings(job.serial);
    if (modem->check_ready(0, kModemAppName) != 0 || !modem->connect()) return;
    if (job.send_sms) modem->send_text(job.number, job.text, 0);
    if (modem->check_ready(0, kModemAppName) != 0) {
      error_text = SendErrorText(*modem);
      channel.HandOver([&] { steps.failed(error_text); });
      return;
    }
    channel.HandOver(steps.sent);
  } catch (const WorkerAbandoned&) {
    throw;
  } catch (const std::exception& e) {
    if (modem && modem->is_connected()) modem->disconnect();
    error_text = e.what();
    channel.HandOver([&] { steps.failed(error_text); });
  }
}

}  // namespace zeb
