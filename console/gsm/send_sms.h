// TSendSMS, the sender's worker: takes the held modem connection (or opens
// a fresh modem when none is held), sends one SMS (unless
// sending is switched off), learns from the check that follows whether it
// went, hands the outcome to the loop thread, hands a sound connection
// back to be held and ends. A modem that is not
// ready, or a connection that fails, drops the SMS: that is a failure too,
// with the modem's error.
//
// RunSendSMS runs on the worker thread; the steps run on the loop thread
// while the worker waits.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"
#include "console/gsm/modem_status.h"
#include "common/loop/hand_over_worker.h"

namespace zeb {

struct SendJob {
  std::shared_ptr<Modem> held;  // the held connection; null: one is made
  ModemFactory make_modem;
  SerialSettings serial;
  bool send_sms = true;  // the SendSMS setting: off = nothing reaches the modem
  std::string number;    // "+" and digits
  std::string text;
};

struct SendSteps {
  // What the sender saw when it opened the modem.
  std::function<void(const ModemObservation& seen)> modem_seen;
  std::function<void()> sent;
  // error_text: what went wrong, without the "Could not send SMS - " prefix.
  std::function<void(const std::string& error_text)> failed;
  // The connection, still sound after the send, back to be held, and how
  // many new-message notices came during the send.
  std::function<void(std::shared_ptr<Modem> modem, int notices)> keep;
};

void RunSendSMS(SendJob job, const SendSteps& steps, HandOverWorker::Channel& channel);

}  // namespace zeb
