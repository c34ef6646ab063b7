// The PIN side of GsmLink: the operator's PIN is tried by a poll started at
// once; what the SIM said of it goes to the SimPin.
#include <string>

#include "console/gsm/gsm_link.h"

namespace zeb {

void GsmLink::EnterPin(std::string pin, bool keep) {
  // A PIN the SIM does not ask for could not be checked, and a wrong one
  // kept would use up one of the SIM's tries the next time it asks.
  if (!modem_status_.pin_asked()) throw SimPinError("The SIM does not ask for its PIN now.");
  sim_pin_.Enter(std::move(pin), keep);
  ctx_.notifier.Changed("modem");
  poll_wanted_ = true;
  if (listening()) {
    StopListening();
  } else {
    ModemFreed();
  }
}

void GsmLink::ForgetPin() {
  sim_pin_.Forget();
  ctx_.notifier.Changed("modem");
}

void GsmLink::PinTried(const std::string& pin, bool taken) {
  ctx_.Guarded("SimPin - ", [&] { taken ? sim_pin_.Taken(pin) : sim_pin_.Refused(pin); });
  // Never the PIN itself.
  WriteGSMLog(taken ? "The SIM took its PIN" : "The SIM refused the PIN it was given");
  ctx_.notifier.Changed("modem");
}

}  // namespace zeb
