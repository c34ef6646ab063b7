// The GSM tester's own texts: captions, status lines and messages, in one
// place (the page keeps its fixed captions in web/src/gsmtester).
#pragma once

#include <string_view>

namespace zeb::tester_texts {

// Holds the wording as string_view constants over string literals, so a view stays valid for the
// whole run and can be kept without copying the text. Some entries are complete messages, others
// are pieces with a space at the edge where a value or another text joins on. Those edge spaces
// belong to the text: trimming one would run two words together. Nothing is formatted here, so the
// code that uses a piece supplies the value and the order.
inline constexpr std::string_view kCaptionPrefix = "ZEB GSM - ";
inline constexpr std::string_view kHeading = "GSM Divice Compatibility Tester";
inline constexpr std::string_view kScanTitle = "ZebGsmTester";
inline constexpr std::string_view kWorkerTitle = "ZEB Variro";

// The scan.
inline constexpr std::string_view kPleaseWait = "Please wait.....";
inline constexpr std::string_view kTrying = "Trying ";
inline constexpr std::string_view kAtBandrate = " at bandrate ";
inline constexpr std::string_view kConnectionSuccessful = "Connection successful";
inline constexpr std::string_view kPinLocked =
    "It looks like the SIM has a PIN Lock code, please disable this and try again";
inline constexpr std::string_view kBandrate = " - Bandrate ";
inline constexpr std::string_view kTryingLower = " un-successful, trying lower bandrate";
inline constexpr std::string_view kErrorConnecting = "Error Connecting on COM port ";
inline constexpr std::string_view kPortSuccessful = " - successful";
inline constexpr std::string_view kPortUnsuccessful = " - un-successful";
inline constexpr std::string_view kSelectYourModem = "Select your modem";
inline constexpr std::string_view kModemsFound = " Modem(s) found";
inline constexpr std::string_view kAskingConsole = " is held by ZebConsole; asking it to let go";
inline constexpr std::string_view kPortInUse = " is in use by another program (ZebConsole polling it?); skipped";

// Choosing a modem, and the workers.
inline constexpr std::string_view kTryingToReadNote = "Trying to read SMS messages";
// Starts with the same words as kTryingToReadNote but is a separate constant, so rewording one
// leaves the other as it was.
inline constexpr std::string_view kTryingToReadStatus = "Trying to read SMS messages....please wait";
inline constexpr std::string_view kPinCode = "It looks like the SIM has a PIN code, please disable this and try again";
inline constexpr std::string_view kThreadConnect = " (Thread Connect)";
inline constexpr std::string_view kTryingToConnect = "Trying to connect to GSM device";
inline constexpr std::string_view kCouldNotConnect = "Could Not connect to GSM device";
inline constexpr std::string_view kConnected = "Connected to GSM device";
inline constexpr std::string_view kCouldNotOpenSim = "Could not connect to SIM inbox";
inline constexpr std::string_view kCouldNotOpenDevice = "Could not connect to DEVICE inbox";
inline constexpr std::string_view kOpenedSim = "Connected to SIM inbox";
inline constexpr std::string_view kOpenedDevice = "Connected to DEVICE inbox";
inline constexpr std::string_view kNoMessageSim = "No message found on SIM";
inline constexpr std::string_view kNoMessageDevice = "No message found on DEVICE";
inline constexpr std::string_view kMessagesFound = " Message(s) found";
inline constexpr std::string_view kDisconnecting = "Disconncting from GSM device";
inline constexpr std::string_view kSignalStrength = "Signal Strength";
inline constexpr std::string_view kTryingToSend = "Trying to send SMS";
inline constexpr std::string_view kMessageSent = "Message sent!";
inline constexpr std::string_view kSmsSent = "SMS Sent";
inline constexpr std::string_view kCouldNotSend = "Could not send SMS";
inline constexpr std::string_view kTryingToDelete = "Trying to Delete SMS";
inline constexpr std::string_view kSmsDeleted = "SMS Deleted";
inline constexpr std::string_view kFinished = "Finished";

inline constexpr std::string_view kSendCaption = "Send Message";
inline constexpr std::string_view kSendingCaption = "Sending Message...Please wait...";
// The \r\n is a line break inside the text, so it reads as two lines only where line breaks are
// shown.
inline constexpr std::string_view kSendingNote = "Sending SMS\r\nPlease wait ..........";
// 42 characters, all in the basic GSM alphabet, so it fits within the 160 of a single SMS.
inline constexpr std::string_view kTestText = "This is a test SMS message from ZEB Variro";

// Refusals of the window.
inline constexpr std::string_view kBusy = "The modem is busy: wait until the running job has finished.";
inline constexpr std::string_view kNoSuchModem = "There is no such modem in the list.";
inline constexpr std::string_view kUnknownPort = "That port is not in the list.";
inline constexpr std::string_view kUnknownMemory = "The message memory is \"SIM\" or \"Phone\".";
inline constexpr std::string_view kNoModemChosen = "Select your modem first.";

}  // namespace zeb::tester_texts
