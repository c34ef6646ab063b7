/*
 * Carries one outgoing SMS from start to finish on the worker thread. RunSendSMS wraps the job in
 * a SendRun, whose Send gets a connection, sends and checks; each outcome crosses to the loop
 * thread through channel_.HandOver and one of the SendSteps. The shared state is modem_: a
 * connection still in it when Run ends is closed, so keeping one alive means moving it out first,
 * as GiveBack does.
 */
#include "console/gsm/send_sms.h"

#include <exception>
#include <memory>

#include "common/modem/modem_error_codes.h"
#include "console/gsm/gsm_texts.h"

namespace zeb {
namespace {

// Holds a reference to the pointer, not a copy, so at scope exit it sees what SendRun holds by
// then: null after a successful GiveBack.
struct DisconnectOnExit {
  std::shared_ptr<Modem>& modem;
  ~DisconnectOnExit() {
    if (modem && modem->is_connected()) modem->disconnect();
  }
};

std::string SendErrorText(Modem& modem) {
  return "Error (" + std::to_string(modem.error_code()) + "): " + modem.error_description() + " - " +
         modem.manufacturer() + " " + modem.model() + " (Thread Send SMS)";
}

class SendRun {
 public:
  SendRun(SendJob job, const SendSteps& steps, HandOverWorker::Channel& channel)
      : job_(std::move(job)), steps_(steps), channel_(channel) {}

  void Run() {
    DisconnectOnExit disconnect{modem_};
    try {
      Send();
    } catch (const WorkerAbandoned&) {
      // Passed on before the general handlers, as Raised would try another hand-over on the
      // channel.
      throw;
    } catch (const std::exception& e) {
      Raised(e.what());
    } catch (...) {
      Raised("unknown error");
    }
  }

 private:
  void Send() {
    modem_ = std::move(job_.held);
    if (!modem_) {
      modem_ = job_.make_modem();
      modem_->set_serial_settings(job_.serial);
    }
    if (modem_->check_ready(0, kModemAppName) != 0) return Dropped(gsm_text::kSendNotReady);
    if (!modem_->connect()) return Dropped(gsm_text::kSendConnectFailed);
    const ModemObservation connected = ObservedConnected(-1);
    channel_.HandOver([&] { steps_.modem_seen(connected); });
    if (job_.send_sms) modem_->send_text(job_.number, job_.text, 0);
    // This check decides the outcome. With send_sms off it still runs, and a ready modem is
    // reported as sent.
    if (modem_->check_ready(0, kModemAppName) != 0) {
      // A refused SMS leaves the line sound; a device that stopped
      // answering does not.
      const bool line_failed = modem_->error_code() == kModemNotAnswering;
      Failed(SendErrorText(*modem_));
      if (!line_failed) GiveBack();
      return;
    }
    channel_.HandOver(steps_.sent);
    GiveBack();
  }

  void GiveBack() {
    if (!modem_->is_connected()) return;
    // A guest's SMS announced during the send is read before the next send.
    const int notices = modem_->take_new_message_notices();
    // Emptied before the hand-over so that DisconnectOnExit leaves the kept connection alone.
    std::shared_ptr<Modem> modem = std::move(modem_);
    try {
      channel_.HandOver([&] { steps_.keep(std::move(modem), notices); });
    } catch (...) {
      if (modem) modem_ = std::move(modem);  // not taken: it is disconnected here
      throw;
    }
  }

  // The SMS never reached the modem; the modem's state says why.
  void Dropped(std::string_view why) {
    const ModemObservation seen = ObservedFailure(modem_->error_code(), modem_->error_description(), true);
    channel_.HandOver([&] { steps_.modem_seen(seen); });
    Failed(std::string(why) + "Error (" + std::to_string(seen.code) + "): " + seen.description +
           " (Thread Send SMS)");
  }

  void Failed(std::string error_text) {
    error_text_ = std::move(error_text);
    channel_.HandOver([&] { steps_.failed(error_text_); });
  }

  void Raised(const std::string& what) {
    // The line is closed first, so the loop thread hears of the failure with the port already
    // free.
    if (modem_ && modem_->is_connected()) modem_->disconnect();
    Failed(what);
  }

  SendJob job_;
  const SendSteps& steps_;
  HandOverWorker::Channel& channel_;
  std::shared_ptr<Modem> modem_;
  std::string error_text_;
};

}  // namespace

void RunSendSMS(SendJob job, const SendSteps& steps, HandOverWorker::Channel& channel) {
  SendRun(std::move(job), steps, channel).Run();
}

}  // namespace zeb
