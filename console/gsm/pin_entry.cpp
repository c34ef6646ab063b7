// The PIN side of GsmLink: the operator's PIN is tried by a poll started at
// once; the poll tells the SimPin what the SIM said of it.
#include <string>

#include "console/gsm/gsm_link.h"

namespace zeb {

void GsmLink::EnterPin(std::string pin, bool keep) {
  // A PIN the SIM does not ask for could not be checked, and a wrong one
  // kept would use up one of the SIM's tries the next time it asks.
  if (!modem_status_.pin_asked()) throw SimPinError("The SIM does not ask for its PIN now.");
  poll_.sim_pin().Enter(std::move(pin), keep);
  ctx_.notifier.Changed("modem");
  poll_.ReadSoon();
  ReadWhenFree();
}

void GsmLink::ForgetPin() {
  poll_.sim_pin().Forget();
  ctx_.notifier.Changed("modem");
}

}  // namespace zeb
