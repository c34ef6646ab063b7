// "Test Connection" on the System Setup panel: applies the panel's serial
// choices, then asks a fresh modem on a worker of its own what it reports
// about itself. The loop stays responsive while the worker talks to the
// modem; the page shows "Please Wait..." until the outcome arrives (topic
// "gsm"). Polling is held off during the test and started again after it.
//
// REQUIRES: loop thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/modem/modem.h"
#include "console/core/console_context.h"
#include "console/gsm/gsm_link.h"
#include "common/loop/hand_over_worker.h"
#include "console/gsm/serial_setup.h"

namespace zeb {

// What the test fills on the panel.
struct ConnectionFields {
  std::string manufacturer, model, smsc, imei;
  std::string send_delay, timeout;  // seconds, as decimals ("1.5")
  std::string send_retry;
  std::string signal_label = "Signal Strength";
  int signal_bar = 0;  // 0..100
};

struct ConnectionOutcome {
  std::uint64_t id = 0;  // one more per finished test
  bool success = false;
  std::string message;  // "Connection successful", the error text, or empty (modem not ready)
  int signal = 0;       // the bar's value while the message is up
};

class ConnectionTest {
 public:
  ConnectionTest(ConsoleContext& ctx, GsmLink& link, SerialSetup& setup, ModemFactory make_modem);
  ~ConnectionTest();
  ConnectionTest(const ConnectionTest&) = delete;
  ConnectionTest& operator=(const ConnectionTest&) = delete;

  // Starts the test with the panel's current choices. Throws
  // Refusal ("Select a serial port" when the port is neither
  // listed nor a terminal device; also while another modem worker runs),
  // Refusal for a value in none of the lists, and
  // Refusal from ApplySerialSettings.
  void Start(const SerialForm& form);

  bool running() const { return worker_ != nullptr; }
  // "Test Connection", or "Please Wait..." while the test runs.
  std::string caption() const;
  const ConnectionFields& fields() const { return fields_; }
  // The last finished test; nullopt before the first.
  const std::optional<ConnectionOutcome>& outcome() const { return outcome_; }

 private:
  struct Report;
  void StartWorker();
  void Reported(const Report& report);
  void Finished();

  ConsoleContext& ctx_;
  GsmLink& link_;
  SerialSetup& setup_;
  ModemFactory make_modem_;
  std::unique_ptr<HandOverWorker> worker_;
  ConnectionFields fields_;
  std::optional<ConnectionOutcome> outcome_;
  std::uint64_t next_outcome_ = 1;
};

// Milliseconds as seconds with decimals, the shortest exact form: 1500 ->
// "1.5", 2000 -> "2".
std::string SecondsText(int milliseconds);

}  // namespace zeb
