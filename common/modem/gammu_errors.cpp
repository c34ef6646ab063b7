/*
 * Turns gammu's results and the SIM's security states into the modem component's codes. Several
 * causes share one code, and the description keeps them apart. Both functions are switches without
 * state.
 */
#include "common/modem/gammu_errors.h"

#include "common/modem/modem_error_codes.h"

namespace zeb::gammu {

ModemError error_from_gammu(GSM_Error error) {
  switch (error) {
    case ERR_NONE:
      // ERR_NONE is 1 in gammu, not 0, so success needs a case of its own.
      return {};
    case ERR_TIMEOUT:
    case ERR_DEVICENOTWORK:
    case ERR_DEVICEREADERROR:
    case ERR_DEVICEWRITEERROR:
      return {kModemNotAnswering, GSM_ErrorString(error)};
    case ERR_SECURITYERROR:
      return {kModemPinRequired, GSM_ErrorString(error)};
    default:
      // The remaining errors keep gammu's number on top of the base, so each has its own code.
      return {kModemGammuErrorBase + static_cast<int>(error), GSM_ErrorString(error)};
  }
}

ModemError error_from_security_status(GSM_SecurityCodeType status) {
  switch (status) {
    case SEC_None:
    case SEC_Pin2:
      return {};
    case SEC_Pin:
      return {kModemPinRequired, "The SIM card asks for its PIN code."};
    case SEC_Puk:
      return {kModemOtherCodeRequired, "The SIM card asks for its PUK code."};
    case SEC_Puk2:
      return {kModemOtherCodeRequired, "The SIM card asks for its PUK2 code."};
    case SEC_SecurityCode:
      return {kModemOtherCodeRequired, "The device asks for its security code."};
    case SEC_Phone:
      return {kModemOtherCodeRequired, "The device asks for its phone code."};
    case SEC_Network:
      return {kModemOtherCodeRequired, "The device asks for a network code."};
  }
  // Reached only by a value outside the cases above, which counts as blocking. Without a default
  // label the compiler can warn about an enumerator that has no case.
  return {kModemOtherCodeRequired, "The device asks for a security code."};
}

}  // namespace zeb::gammu
