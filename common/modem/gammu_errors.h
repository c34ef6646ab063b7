// How gammu's results become the modem component's error codes
// (modem_error_codes.h). Internal to the gammu modem; safe from any thread.
#pragma once

#include <gammu.h>

#include <string>

namespace zeb::gammu {

struct ModemError {
  int code = 0;
  std::string description;
};

// ERR_NONE gives code 0 and no text.
ModemError error_from_gammu(GSM_Error error);

// A code the SIM or device waits for; SEC_None (and PIN2, which does not
// block messages) give code 0.
ModemError error_from_security_status(GSM_SecurityCodeType status);

}  // namespace zeb::gammu
