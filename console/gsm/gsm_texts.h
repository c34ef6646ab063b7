// The GSM link's own texts: titles, labels, log lines and messages, as the
// operator and the logs have always seen them (spelling included).
#pragma once

#include <string>
#include <string_view>

namespace zeb::gsm_text {

// Console labels (ConsoleUi::SetLabel names) the GSM link drives.
inline constexpr std::string_view kSignalLabel = "signal";
inline constexpr std::string_view kSendingLabel = "sending";

inline constexpr std::string_view kSendingNote = "Sending Message...Please wait...";
inline constexpr std::string_view kSignalPrefix = "Signal strength: ";
inline constexpr std::string_view kSignalUnknown = "N/A";
inline constexpr std::string_view kTitlePrefix = "ZEB Variro Number - ";

inline constexpr std::string_view kResetAdvice =
    "ZEB Variro if having trouble connecting to your GSM device, please reset the device"
    "\n\r"
    "You do not need to close ZEB Variro for this";

inline constexpr std::string_view kSimFullAdvice =
    "The SIM card's message store is full, or the SIM refuses to delete the messages read from it: "
    "new SMS cannot arrive. Delete the messages on the SIM (with the GSM tester, or in a phone), "
    "or put in another SIM card. The console reads on as soon as there is room.";

// Deadlines passed: what the error log and the status line say.
inline constexpr std::string_view kPollOverdue = "The modem did not answer the poll within 15 s";
inline constexpr std::string_view kIdleCheckOverdue = "The modem did not answer the idle check within 5 s";
inline constexpr std::string_view kSendOverdue = "The modem has not finished sending for 120 s";

// A multi-part SMS that lacked parts, and a part that came too late.
inline constexpr std::string_view kMissingPartsPrefix = "Incomplete SMS - ";
inline constexpr std::string_view kLatePartPrefix = "Late part of an SMS already stored - ";

// Error contexts of the poll worker.
inline constexpr std::string_view kConnectContext = "SMS.Connect ";
inline constexpr std::string_view kSimInboxContext = "Inbox-S (";
inline constexpr std::string_view kDeviceInboxContext = "Inbox-M (";
inline constexpr std::string_view kSimDeleteContext = "Delete-S (";
inline constexpr std::string_view kDeviceDeleteContext = "Delete-M (";
inline constexpr std::string_view kThreadErrorContext = "Thread Error Mesage - ";

inline constexpr std::string_view kCouldNotSend = "Could not send SMS - ";
// Why the sender dropped an SMS before it reached the modem.
inline constexpr std::string_view kSendNotReady = "Modem not ready - ";
inline constexpr std::string_view kSendConnectFailed = "Modem did not connect - ";
inline constexpr std::string_view kSendNoOutcome = "The sender ended without a result";
// The durable queue's error log lines.
inline constexpr std::string_view kSentAgainAfterStop =
    "SMS sent again: the console stopped during its send, so it may reach the guest twice - ";
inline constexpr std::string_view kGivenUp = "SMS not sent after an hour of tries, left for the operator - ";
inline constexpr std::string_view kQueueFailure = "SMS queue - ";

// Error log lines of the modem's state changes.
inline constexpr std::string_view kModemStatePrefix = "GSM modem - ";
inline constexpr std::string_view kModemConnectedAgain = "connected again";

inline std::string ModemStateLogText(std::string_view state_words, std::string_view detail) {
  return std::string(kModemStatePrefix) + std::string(state_words) + ": " + std::string(detail);
}

// The grid headers of the outgoing queue and the sent list.
inline constexpr std::string_view kNumberHeader = "User Number";
inline constexpr std::string_view kMessageHeader = "MSG";

// Connection test.
inline constexpr std::string_view kSelectPort = "Select a serial port";
inline constexpr std::string_view kConnectionSuccessful = "Connection successful";
inline constexpr std::string_view kTestCaption = "Test Connection";
inline constexpr std::string_view kTestCaptionWaiting = "Please Wait...";

inline std::string Signal(int strength) {
  if (strength < 0) return std::string(kSignalPrefix) + std::string(kSignalUnknown);
  return std::string(kSignalPrefix) + std::to_string(strength) + "%";
}

inline std::string SendingTitle(int queue_count) {
  return "Sending SMS message (1 of " + std::to_string(queue_count) + ").......";
}

inline std::string Title(std::string_view venue_number) { return std::string(kTitlePrefix) + std::string(venue_number); }

}  // namespace zeb::gsm_text
