// Error codes of the modem component (Modem::error_code). Callers test
// kModemPinRequired (2014, the SIM asks for its PIN), kModemNotAnswering
// (1034, advise the operator to reset the device) and, for what the
// operator is shown, kModemOtherCodeRequired and kModemPortMissing; the
// rest are for logs. Failures reported by gammu that have no code of their
// own are kModemGammuErrorBase + gammu's GSM_Error number, with gammu's own
// error text as the description (e.g. 3004 "Error opening device, it
// doesn't exist.").
#pragma once

namespace zeb {

inline constexpr int kModemNoError = 0;
// A setting or argument the component cannot use: no port, a memory other
// than "SM"/"ME", an inbox kind other than 2, a send flag other than 0/1.
inline constexpr int kModemInvalidSetting = 1001;
// An operation that needs a connection was called without one.
inline constexpr int kModemNotConnected = 1003;
// The device stopped answering (no reply in time, or reading or writing the
// port failed).
inline constexpr int kModemNotAnswering = 1034;
// Another program of the suite drives the port right now (port_lock.h).
inline constexpr int kModemPortInUse = 1035;
// The SIM asks for its PIN.
inline constexpr int kModemPinRequired = 2014;
// The SIM or device asks for another code (PUK, phone or network code).
inline constexpr int kModemOtherCodeRequired = 2015;
// The SIM refused the PIN it was given.
inline constexpr int kModemPinRefused = 2016;
// The network refused the SMS (the send status reported a failure).
inline constexpr int kModemSendRefused = 2100;
// The destination is not "+" or a digit followed by digits.
inline constexpr int kModemInvalidNumber = 2101;
// The text does not fit in the longest multi-part SMS.
inline constexpr int kModemTextTooLong = 2102;
// Everything else gammu reports: this base + GSM_Error.
inline constexpr int kModemGammuErrorBase = 3000;
// The port's device does not exist (gammu's ERR_DEVICENOTEXIST): unplugged,
// or renumbered after a replug.
inline constexpr int kModemPortMissing = kModemGammuErrorBase + 4;

}  // namespace zeb
