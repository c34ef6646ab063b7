/*
 * Turns what the modem workers report into the single state shown to the operator, with the time
 * it began and the reason for it. Observe and SetLent first store their input, then let Derived
 * pick the state from all the stored fields, and move since_ only if the result differs from
 * state_. Reset sets the state directly and clears the stored fields to match. The texts from
 * detail are built on demand from the same fields.
 */
#include "console/gsm/modem_status.h"

#include "common/modem/modem_error_codes.h"

namespace zeb {

std::string_view ModemStateName(ModemState state) {
  switch (state) {
    case ModemState::NoPort:
      return "no_port";
    case ModemState::Checking:
      return "checking";
    case ModemState::Connected:
      return "connected";
    case ModemState::NoNetwork:
      return "no_network";
    case ModemState::SimFull:
      return "sim_full";
    case ModemState::PinNeeded:
      return "pin_needed";
    case ModemState::NotAnswering:
      return "not_answering";
    case ModemState::NotPresent:
      return "not_present";
    case ModemState::Lent:
      return "lent";
  }
  // The switch has no default, so a compiler that checks enum switches can point out a state added
  // without a name; this return serves only values outside the enumerators.
  return "checking";
}

std::string_view ModemStateWords(ModemState state) {
  switch (state) {
    case ModemState::NoPort:
      return "no port chosen";
    case ModemState::Checking:
      return "checking";
    case ModemState::Connected:
      return "connected";
    case ModemState::NoNetwork:
      return "no network";
    case ModemState::SimFull:
      return "SIM full";
    case ModemState::PinNeeded:
      return "PIN needed";
    case ModemState::NotAnswering:
      return "not answering";
    case ModemState::NotPresent:
      return "port not present";
    case ModemState::Lent:
      return "lent";
  }
  return "checking";
}

bool IsModemFailure(ModemState state) {
  return state == ModemState::NoNetwork || state == ModemState::SimFull || state == ModemState::PinNeeded ||
         state == ModemState::NotAnswering || state == ModemState::NotPresent;
}

// Starts from NotAnswering, so a code that matches none of the tests below still counts as a
// failure of the connection.
ModemObservation ObservedFailure(int code, std::string description, bool reported) {
  ModemState state = ModemState::NotAnswering;
  if (code == kModemPinRequired || code == kModemOtherCodeRequired || code == kModemPinRefused) {
    state = ModemState::PinNeeded;
  }
  if (code == kModemPortMissing) state = ModemState::NotPresent;
  return ModemObservation{.state = state, .code = code, .description = std::move(description), .reported = reported};
}

ModemObservation ObservedConnected(int signal) {
  ModemObservation seen{.state = ModemState::Connected};
  // Zero is a valid reading; a negative one leaves the field empty, so Observe keeps the signal it
  // had, say 60, instead of overwriting it with -1.
  if (signal >= 0) seen.signal = signal;
  return seen;
}

bool ModemStatus::Observe(const ModemObservation& seen, WallTime now) {
  link_ = seen.state;
  if (seen.state == ModemState::Connected) {
    error_.clear();
    error_code_ = 0;
    if (seen.signal) signal_ = *seen.signal;
    if (seen.network) network_ = seen.network;
    if (seen.sim) sim_ = seen.sim;
    // A poll that tried no deletes leaves the count alone: refused, nothing to delete, refused
    // gives 2, which counts as full, while one poll with no refusal sets it back to 0.
    if (seen.deletes_tried) refused_delete_polls_ = seen.deletes_refused ? refused_delete_polls_ + 1 : 0;
  } else {
    // The network, SIM and refusal fields stay as they were; Derived ignores them until a
    // connection works again.
    error_ = "Error (" + std::to_string(seen.code) + "): " + seen.description;
    error_code_ = seen.code;
  }
  const ModemState next = Derived();
  // The error text may have changed even so; since_ still marks when this state began.
  if (next == state_) return false;
  state_ = next;
  since_ = now;
  return true;
}

void ModemStatus::Reset(ModemState state, WallTime now) {
  state_ = link_ = state;
  since_ = now;
  signal_ = -1;
  error_.clear();
  error_code_ = 0;
  network_.reset();
  sim_.reset();
  refused_delete_polls_ = 0;
  borrower_.clear();
}

// With no port chosen the borrower is stored, but the state stays NoPort and the result is false.
bool ModemStatus::SetLent(std::string borrower, WallTime now) {
  borrower_ = std::move(borrower);
  // Whatever the last connection found is old news once the port is back.
  if (borrower_.empty() && link_ != ModemState::NoPort) link_ = ModemState::Checking;
  const ModemState next = Derived();
  if (next == state_) return false;
  state_ = next;
  since_ = now;
  return true;
}

ModemState ModemStatus::Derived() const {
  if (link_ == ModemState::NoPort) return ModemState::NoPort;
  if (!borrower_.empty()) return ModemState::Lent;
  if (link_ != ModemState::Connected) return link_;
  // An empty network_ does not equal false, so a network nobody asked about is not taken as
  // missing.
  if (network_ == false) return ModemState::NoNetwork;
  if (SimIsFull()) return ModemState::SimFull;
  return ModemState::Connected;
}

bool ModemStatus::SimIsFull() const {
  // Without the size check, a count of 0 of 0 would pass as full.
  return (sim_ && sim_->size > 0 && sim_->used >= sim_->size) ||
         refused_delete_polls_ >= kRefusedDeletePollsForFull;
}

bool ModemStatus::pin_asked() const {
  // The state is tested too because error_code_ outlives a failure while the port is lent.
  return state_ == ModemState::PinNeeded && (error_code_ == kModemPinRequired || error_code_ == kModemPinRefused);
}

std::string ModemStatus::detail() const {
  switch (state_) {
    case ModemState::PinNeeded:
    case ModemState::NotAnswering:
    case ModemState::NotPresent:
      return error_;
    case ModemState::NoNetwork:
      return "the modem finds no network";
    case ModemState::SimFull:
      if (sim_ && sim_->used >= sim_->size) {
        return std::to_string(sim_->used) + " of " + std::to_string(sim_->size) + " messages on the SIM";
      }
      // Reached when the refused deletes, not the count, made the SIM full; the count is added
      // only if known.
      return "the SIM refuses to delete the messages read from it" +
             (sim_ ? " (" + std::to_string(sim_->used) + " of " + std::to_string(sim_->size) + " used)" : "");
    case ModemState::Lent:
      return "lent to " + borrower_;
    default:
      return "";
  }
}

}  // namespace zeb
