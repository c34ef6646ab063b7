// What the operator is told about the modem: connected (with the signal),
// no network, the SIM full, the SIM asking for its PIN, not answering, its
// port not present, or lent to another program of the suite, and since
// when. The workers report what they saw at each poll, send or idle check;
// the state changes only when what they saw is of another kind, so a modem
// that fails the same way at every poll is one change, not one per poll.
//
// A failure of the connection outweighs what the last connection said of
// the network and the SIM; no network outweighs a full SIM.
//
// REQUIRES: loop thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"
#include "common/modem/modem.h"

namespace zeb {

enum class ModemState {
  NoPort,        // no port chosen: nothing is polled
  Checking,      // a port is chosen and no worker has reported on it yet
  Connected,
  NoNetwork,     // connected, and the modem finds no network: nothing can arrive
  SimFull,       // connected, and the SIM's store is full or refuses deletes
  PinNeeded,     // the SIM or the device asks for a code
  NotAnswering,  // the port is there, the modem does not answer or refuses the connection
  NotPresent,    // the port is not there (unplugged, renumbered)
  Lent,          // another program of the suite has the port for a while
};

// The state's name in the API ("no_port", "checking", "connected",
// "no_network", "sim_full", "pin_needed", "not_answering", "not_present",
// "lent").
std::string_view ModemStateName(ModemState state);
// The state in words, for the error log ("PIN needed", "port not present").
std::string_view ModemStateWords(ModemState state);
// A state the operator must act on (Lent is not: the port comes back).
bool IsModemFailure(ModemState state);

// Polls in a row whose deletes the SIM refused before it counts as full.
inline constexpr int kRefusedDeletePollsForFull = 2;

// What one worker saw.
struct ModemObservation {
  // Connected, or the failure of check_ready or connect.
  ModemState state = ModemState::Connected;
  std::optional<int> signal;    // read: percent, negative = no signal
  std::optional<bool> network;  // registered with a network, when asked
  std::optional<SimStore> sim;  // the SIM's store, when counted
  bool deletes_tried = false;   // a poll deleted what it read...
  bool deletes_refused = false;  // ...and the modem refused some
  int code = 0;                 // a failure's error code and description
  std::string description;
  // The worker writes the failure to the error log itself.
  bool reported = false;
};

// A failure of check_ready or connect, sorted by its error code.
ModemObservation ObservedFailure(int code, std::string description, bool reported);
// A connection that worked; a negative signal means it was not read.
ModemObservation ObservedConnected(int signal);

class ModemStatus {
 public:
  // Takes what a worker saw; true when the state changed (since moves).
  bool Observe(const ModemObservation& seen, WallTime now);
  // Starts afresh, e.g. when another port is chosen.
  void Reset(ModemState state, WallTime now);
  // The port is lent to borrower ("the bulk sender"), or back (empty).
  bool SetLent(std::string borrower, WallTime now);

  ModemState state() const { return state_; }
  int signal() const { return signal_; }
  WallTime since() const { return since_; }
  // Why the state is what it is: "Error (code): description" for a failed
  // connection, the count of a full SIM, the program that has the port.
  std::string detail() const;
  const std::optional<SimStore>& sim() const { return sim_; }
  // The SIM asks for its PIN (or refused the last one), not for a PUK or
  // another code: the operator can enter it.
  bool pin_asked() const;
  const std::string& borrower() const { return borrower_; }

 private:
  ModemState Derived() const;
  bool SimIsFull() const;

  ModemState state_ = ModemState::NoPort;
  ModemState link_ = ModemState::NoPort;  // what the last connection attempt found
  int signal_ = -1;
  WallTime since_{};
  std::string error_;
  int error_code_ = 0;
  std::optional<bool> network_;
  std::optional<SimStore> sim_;
  int refused_delete_polls_ = 0;
  std::string borrower_;  // non-empty while lent
};

}  // namespace zeb
