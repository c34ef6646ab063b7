// The bulk sender's own texts: captions, status lines and messages, in one
// place. The page shows the captions it gets from the server where they
// change with the state; its fixed captions live in web/src/bulksender.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeb::bulk_texts {

inline constexpr std::string_view kWindowTitlePrefix = "SMS Sender ";
inline constexpr std::string_view kBanner = "ZebBulkSender";
inline constexpr std::string_view kComponentTitle = "ZEBMobileSMSSender";

// This prompt and the next also mark which picker is not in use: a selection made with one picker
// puts the other back to its prompt.
inline constexpr std::string_view kSelectSession = "Select Session Name";
inline constexpr std::string_view kSelectGroup = "Select Group Name";
// The count is appended directly, so the trailing space matters: "Numbers Found : 0".
inline constexpr std::string_view kNumbersFound = "Numbers Found : ";
inline constexpr std::string_view kNumberCount = "No. of numbers: ";

// The message box after a selection: how a guest opts out.
inline constexpr std::string_view kSessionMessage = " TxT STOP Opt Out";
// TXT "<leave keyword> <group>" 2STOP
inline constexpr std::string_view kGroupMessagePrefix = "TXT \"";
// With the keyword "LeaveGroup" and a group "Staff" the box reads TXT "LeaveGroup Staff" 2STOP,
// which takes 28 of the 160 characters.
inline constexpr std::string_view kGroupMessageSuffix = "\" 2STOP";

inline constexpr std::string_view kConnecting = "Connecting..";
inline constexpr std::string_view kReadingModemInfo = "Reading Modem info";
inline constexpr std::string_view kSendingTo = "Sending to : ";
inline constexpr std::string_view kAbortedAt = "Aborted at : ";
inline constexpr std::string_view kDisconnected = "Disconnected";
// The trailing spaces keep the sent and failed halves apart in the one counts string.
inline constexpr std::string_view kSentSuffix = " Sent     ";
inline constexpr std::string_view kFailedSuffix = " Failed";

inline constexpr std::string_view kEmptyMessage = "You must add a message!";
inline constexpr std::string_view kMessageTooLong = "The text message can hold 160 characters at most.";
// This text and the four below are thrown as BulkInputError, so they speak to the operator.
inline constexpr std::string_view kAlreadySending = "A send is running: abort it first.";
inline constexpr std::string_view kNothingToResume = "There is no aborted send to resume.";
inline constexpr std::string_view kNoSessionChosen = "Select a session first.";
inline constexpr std::string_view kUnknownSession = "There is no session of that name.";
inline constexpr std::string_view kUnknownGroup = "There is no group of that name.";
inline constexpr std::string_view kPortInUse =
    "The modem is in use by another program (ZebConsole polling it, or ZebGsmTester). Nothing was sent; "
    "press \"Send Message\" again in a moment.";
inline constexpr std::string_view kNoPortSet =
    "No serial port is set. Choose the modem's port in the console (System Setup) or with ZebGsmTester.";

// The exception's own text follows the colon, so the trailing space must stay.
inline constexpr std::string_view kJournalFailed = "The send could not be recorded, so nothing more was sent: ";
// Here mm is the month, so the minutes are written nn.
inline constexpr std::string_view kUnfinishedStampFormat = "dd/mm/yyyy hh:nn";
// left counts from the first recipient without a result to the end: 10 guests with 4 done gives "6
// of 10".
inline std::string UnfinishedRunNote(const std::string& started, const std::string& text, std::size_t left,
                                     std::size_t total) {
  return "The send of " + started + " (\"" + text + "\") did not finish: " + std::to_string(left) + " of " +
         std::to_string(total) + " guests have not had it. Resume sends it to them only.";
}

// One SMS in the GSM 7-bit alphabet holds 160 characters. kMessageTooLong spells the number out,
// so the two must change together.
inline constexpr int kMaxMessageLength = 160;

}  // namespace zeb::bulk_texts
