/*
 * Runs one modem test across two threads and publishes its outcome to the page. Start checks and
 * applies the form on the loop thread, stops polling and claims the modem; the claim's callback
 * starts the worker. The worker talks to the modem and fills a Report, which is handed back to the
 * loop together with any connection worth keeping. Finished then clears the worker and the busy
 * state and lets polling resume.
 */
#include "console/gsm/test_connection.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "console/gsm/gsm_texts.h"

namespace zeb {

std::string SecondsText(int milliseconds) {
  char buffer[64];
  // Dividing by 1000.0 keeps the fraction, and to_chars without a precision writes the fewest
  // digits that read back to the same value.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, milliseconds / 1000.0);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(milliseconds / 1000.0);
}

// What the worker found, handed to the loop thread in one step.
struct ConnectionTest::Report {
  enum class Kind { NotReady, Failed, Succeeded, Raised } kind = Kind::NotReady;
  std::string error_text;  // Failed: without the "(Test Connect Button)" suffix; Raised: the error's text
  ConnectionFields fields;
  int signal = 0;
};

ConnectionTest::ConnectionTest(ConsoleContext& ctx, GsmLink& link, SerialSetup& setup, ModemFactory make_modem)
    : ctx_(ctx), link_(link), setup_(setup), make_modem_(std::move(make_modem)) {}

ConnectionTest::~ConnectionTest() = default;

std::string ConnectionTest::caption() const {
  return std::string(running() ? gsm_text::kTestCaptionWaiting : gsm_text::kTestCaption);
}

void ConnectionTest::Start(const SerialForm& form) {
  // 409 while the modem is taken, by this test or the link; 400 for the form.
  const int status = running() || link_.modem_busy() ? 409 : 400;
  if (form.port.empty() || !setup_.KnowsPort(form.port)) {
    throw Refusal(std::string(gsm_text::kSelectPort), status);
  }
  // Checked before SetForm, so a refusal here leaves the stored serial choices and the polling as
  // they were.
  if (link_.modem_busy()) throw Refusal("The modem is busy, please try again in a moment", 409);
  setup_.SetForm(form);
  setup_.ApplySerialSettings();
  link_.StopPolling();

  ctx_.ui.SetBusy(true);
  fields_ = ConnectionFields{};
  link_.set_connection_test_running(true);
  // The worker is created in this callback, so running() turns true only once the claim has been
  // granted.
  link_.ClaimModem([this] { StartWorker(); });
  ctx_.notifier.Changed("gsm");
}

void ConnectionTest::StartWorker() {
  // Both values are copied on the loop thread because the job below runs on the worker and must
  // not read the link from there.
  const SerialSettings serial = link_.serial();
  const bool notices_on = link_.held_notices_on();
  worker_ = std::make_unique<HandOverWorker>(ctx_.loop);
  worker_->Start(
      [this, make_modem = make_modem_, serial, notices_on,
       held = link_.TakeHeldModem()](HandOverWorker::Channel& channel) mutable {
        Report report;
        // The held connection is tested as it stands, and stays held.
        std::shared_ptr<Modem> modem = std::move(held);
        // Noted before a fresh modem can fill the pointer; afterwards a non-null modem no longer
        // tells whether it was held.
        const bool was_held = modem != nullptr;
        try {
          if (!modem) {
            modem = make_modem();
            modem->set_serial_settings(serial);
          }
          // A non-zero answer leaves the kind at NotReady, which ends as an unsuccessful outcome
          // with an empty message.
          if (modem->check_ready(-1, kModemAppName) == 0) {
            modem->connect();
            if (modem->check_ready(0, kModemAppName) != 0) {
              report.kind = Report::Kind::Failed;
              report.error_text = "Error (" + std::to_string(modem->error_code()) + "): " +
                                  modem->error_description() + " - " + modem->manufacturer() + " " + modem->model();
            } else {
              report.kind = Report::Kind::Succeeded;
              report.signal = modem->signal_strength();
              ConnectionFields& f = report.fields;
              f.signal_label = "Signal Strength (" + std::to_string(report.signal) + "%)";
              f.manufacturer = modem->manufacturer();
              f.model = modem->model();
              f.smsc = modem->smsc();
              f.imei = modem->imei();
              f.send_delay = SecondsText(modem->send_delay_ms());
              f.timeout = SecondsText(modem->timeout_ms());
              f.send_retry = std::to_string(modem->send_retry());
            }
          }
        } catch (const std::exception& e) {
          report.kind = Report::Kind::Raised;
          report.error_text = e.what();
        }
        // Only a connection that was held before, passed the test and is still up goes back to the
        // link. A modem made for the test is disconnected even after success. If make_modem threw,
        // modem is null, and was_held being false keeps it from being dereferenced.
        const bool keep = was_held && report.kind == Report::Kind::Succeeded && modem->is_connected();
        if (!keep && modem && modem->is_connected()) modem->disconnect();
        if (!keep) modem.reset();
        // The lambda refers to the worker's own report and modem, so both must stay alive until
        // the loop has run it. KeepModem receives null when nothing is to be kept.
        channel.HandOver([this, &report, &modem, notices_on] {
          Reported(report);
          link_.KeepModem(std::move(modem), notices_on);
        });
      },
      [this] { Finished(); });
}

void ConnectionTest::Reported(const Report& report) {
  ConnectionOutcome outcome{.id = next_outcome_++};
  switch (report.kind) {
    case Report::Kind::NotReady:
      break;
    case Report::Kind::Failed:
      ctx_.logs.WriteErrorLog(report.error_text + "(Test Connect Button)");
      outcome.message = report.error_text;
      break;
    case Report::Kind::Succeeded:
      // Fields are replaced on success alone; after any other result they stay at the blanks Start
      // set. The outcome's signal is clamped to the bar's range, so 120 becomes 100 and -1 becomes
      // 0, while the label keeps the reported number.
      fields_ = report.fields;
      outcome.success = true;
      outcome.message = std::string(gsm_text::kConnectionSuccessful);
      // The bar shows the strength while the message is up, then 0 again.
      outcome.signal = std::max(0, std::min(100, report.signal));
      fields_.signal_bar = 0;
      break;
    case Report::Kind::Raised:
      outcome.message = report.error_text;
      break;
  }
  outcome_ = outcome;
}

void ConnectionTest::Finished() {
  // The thread is joined before its object is destroyed; the reset is what makes running() false
  // again.
  worker_->Join();
  worker_.reset();
  ctx_.ui.SetBusy(false);
  link_.StartPolling();
  link_.set_connection_test_running(false);
  ctx_.notifier.Changed("gsm");
}

}  // namespace zeb
