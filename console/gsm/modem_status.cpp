/*
 * Sorts what a worker saw into a modem state and keeps the current one with its signal, error text
 * and starting time. A failure code first becomes an observation; the status then takes it in and
 * returns true only when the state differs from the one held, so a caller can tell a change from a
 * repeat.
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
    case ModemState::PinNeeded:
      return "pin_needed";
    case ModemState::NotAnswering:
      return "not_answering";
    case ModemState::NotPresent:
      return "not_present";
  }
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
    case ModemState::PinNeeded:
      return "PIN needed";
    case ModemState::NotAnswering:
      return "not answering";
    case ModemState::NotPresent:
      return "port not present";
  }
  return "checking";
}

bool IsModemFailure(ModemState state) {
  return state == ModemState::PinNeeded || state == ModemState::NotAnswering || state == ModemState::NotPresent;
}

ModemObservation ObservedFailure(int code, std::string description, bool reported) {
  // A code matched by neither test below stays a modem that does not answer.
  ModemState state = ModemState::NotAnswering;
  if (code == kModemPinRequired || code == kModemOtherCodeRequired) state = ModemState::PinNeeded;
  if (code == kModemPortMissing) state = ModemState::NotPresent;
  return ModemObservation{.state = state, .code = code, .description = std::move(description), .reported = reported};
}

ModemObservation ObservedConnected(int signal) {
  return ModemObservation{.state = ModemState::Connected, .signal = signal};
}

bool ModemStatus::Observe(const ModemObservation& seen, WallTime now) {
  if (seen.state == ModemState::Connected) {
    // An observation with -1 after one with 55 leaves 55 in place.
    if (seen.signal >= 0) signal_ = seen.signal;
  } else {
    // Written before the comparison below, so a repeated failure state with another code refreshes
    // the text while since_ stays.
    detail_ = "Error (" + std::to_string(seen.code) + "): " + seen.description;
  }
  if (seen.state == state_) return false;
  if (seen.state == ModemState::Connected) detail_.clear();
  state_ = seen.state;
  since_ = now;
  return true;
}

void ModemStatus::Reset(ModemState state, WallTime now) {
  state_ = state;
  since_ = now;
  // A signal read before the reset must not show for the new state.
  signal_ = -1;
  detail_.clear();
}

}  // namespace zeb
