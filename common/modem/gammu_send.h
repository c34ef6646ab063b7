// Sending one SMS through a connected gammu state machine: the text is
// encoded into parts, each part is handed to the device and its answer is
// awaited through gammu's send status callback. Internal to the gammu modem.
#pragma once

#include <gammu.h>

#include <string_view>

#include "common/modem/gammu_errors.h"
#include "common/modem/gammu_sms_codec.h"

namespace zeb::gammu {

// What the send status callback reports for the part being sent.
struct SendStatus {
  bool answered = false;
  int status = 0;  // 0 = accepted, else the device's or network's error
};

// REQUIRES: after every GSM_InitConnection (gammu forgets callbacks there);
// status outlives the connection.
void install_send_status_callback(GSM_StateMachine* machine, SendStatus* status);

struct SendParameters {
  int timeout_ms = 30000;  // wait for the answer to one part
  int send_delay_ms = 0;   // pause between parts
  int retries = 1;         // further tries of a refused part
  bool flash = false;
};

struct SendOutcome {
  ModemError error;  // code 0 when every part was accepted
  MultiSms parts;    // what was handed to the device
};

// True for "+" or a digit followed by digits, at most 20 digits; blanks are
// dropped first (into normalized).
bool normalize_number(std::string_view number, std::string& normalized);

// REQUIRES: machine connected with the callback installed on status.
SendOutcome send_sms(GSM_StateMachine* machine, SendStatus& status, std::string_view number,
                     std::string_view text, const SendParameters& parameters);

}  // namespace zeb::gammu
