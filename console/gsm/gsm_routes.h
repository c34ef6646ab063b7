// The GSM link's HTTP routes.
//
// System Setup panel (right "system"):
//   GET  /api/system/serial        port list, choice lists, the panel's choices,
//                                  the record in use, the connection test's state
//   POST /api/system/serial/save   "Save Settings" with the panel's form
//   POST /api/system/serial/test   "Test Connection" with the panel's form (202;
//                                  the outcome follows in GET, topic "gsm")
//   GET  /api/system/sms           the grids SendMsgGrid and SMSSentGrid, and the SMS not sent
// Status line (console):
//   GET  /api/gsm/modem            the modem's state (topic "modem")
// Test phone (console):
//   GET  /api/testphone            {"available": bool, "port": ...}
//   POST /api/testphone/sms        {"number","text"}: an SMS into the virtual SIM inbox
//   GET  /api/testphone/sent       what was sent through the virtual modem
//
// The form: {"port","speed","data_bits","parity","stop_bits"} as values of
// the lists ("" = no choice), "number" (text) and "pin_check" (bool).
// Registered on the loop thread before the server starts.
#pragma once

#include "console/gsm/test_connection.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/serial_setup.h"
#include "console/gsm/test_phone.h"
#include "console/server/router.h"

namespace zeb {

void RegisterGsmRoutes(Router& router, GsmLink& link, SerialSetup& setup, ConnectionTest& test);
void RegisterTestPhoneRoutes(Router& router, TestPhone& phone);

}  // namespace zeb
