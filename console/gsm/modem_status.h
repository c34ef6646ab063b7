// What the operator is told about the modem: connected (with the signal),
// the SIM asking for its PIN, not answering, or its port not present, and
// since when. The workers report what they saw at each poll or send; the
// state changes only when what they saw is of another kind, so a modem that
// fails the same way at every poll is one change, not one per poll.
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

enum class ModemState {
  NoPort,        // no port chosen: nothing is polled
  Checking,      // a port is chosen and no worker has reported on it yet
  Connected,
  PinNeeded,     // the SIM or the device asks for a code
  NotAnswering,  // the port is there, the modem does not answer or refuses the connection
  NotPresent,    // the port is not there (unplugged, renumbered)
};

// The state's name in the API ("no_port", "checking", "connected",
// "pin_needed", "not_answering", "not_present").
std::string_view ModemStateName(ModemState state);
// The state in words, for the error log ("PIN needed", "port not present").
std::string_view ModemStateWords(ModemState state);
bool IsModemFailure(ModemState state);

// What one worker saw when it opened the modem.
struct ModemObservation {
  ModemState state = ModemState::Connected;
  int signal = -1;  // Connected: percent; negative = not read (the last one stays)
  int code = 0;     // a failure's error code and description
  std::string description;
  // The worker writes the failure to the error log itself.
  bool reported = false;
};

// A failure of check_ready or connect, sorted by its error code.
ModemObservation ObservedFailure(int code, std::string description, bool reported);
ModemObservation ObservedConnected(int signal);

class ModemStatus {
 public:
  // Takes what a worker saw; true when the state changed. A new signal
  // strength alone is no change (since stays).
  bool Observe(const ModemObservation& seen, WallTime now);
  // Starts afresh, e.g. when another port is chosen.
  void Reset(ModemState state, WallTime now);

  ModemState state() const { return state_; }
  int signal() const { return signal_; }
  WallTime since() const { return since_; }
  // The error behind a failure state: "Error (code): description".
  const std::string& detail() const { return detail_; }

 private:
  ModemState state_ = ModemState::NoPort;
  int signal_ = -1;
  WallTime since_{};
  std::string detail_;
};

}  // namespace zeb
