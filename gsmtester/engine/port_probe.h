// A short look at a serial port before the modem component connects: the
// port is opened at one speed, "AT" is sent, and the device must answer "OK"
// within a time-out. gammu itself waits half a minute for a device that says
// nothing; the scan tries eight speeds on every port, so it asks first.
// Takes the port's lock (common/modem/port_lock.h) for the look.
//
// Blocks the calling thread up to the time-out; any thread.
#pragma once

#include <chrono>
#include <string>

namespace zeb {

struct ProbeResult {
  enum class Outcome { Answered, Silent, InUse, CannotOpen };
  Outcome outcome = Outcome::Silent;
  std::string error;  // CannotOpen: why
};

// device: a path ("/dev/ttyUSB0", a by-id name) or a name under /dev.
ProbeResult ProbePort(const std::string& device, int baud_rate, std::chrono::milliseconds answer_timeout);

}  // namespace zeb
