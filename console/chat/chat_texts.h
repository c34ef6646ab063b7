// The chat's own texts: the SMS it sends, the log rows and announcements it
// writes, the lines of the error log, and the operator's refusals, as the
// console has always worded them (blanks included).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/program/refusal.h"

namespace zeb {

namespace chat_text {

// The sender mark of the chat's announcements.
inline constexpr std::string_view kChatSender = "ChatSys";

// Error log prefixes, one per operation.
inline constexpr std::string_view kJoinChatLog = "JoinChat - ";
inline constexpr std::string_view kLeaveChatLog = "LeaveChat - ";
inline constexpr std::string_view kChatLog = "Chat - ";
inline constexpr std::string_view kBlockChatLog = "BlockChat - ";
inline constexpr std::string_view kUnBlockChatLog = "UnBlockChat - ";
inline constexpr std::string_view kAdminBlockLog = "AdminBlockChatUser - ";
// This prefix and the four after it carry the names of the look-ups in ChatLookups, which log
// their own failures and then answer false or empty.
inline constexpr std::string_view kActiveChatUserLog = "ActiveChatUser - ";
inline constexpr std::string_view kAdminBlockedLog = "IsChatUserAdminBlocked - ";
inline constexpr std::string_view kGetChatUserIDLog = "GetChatUserID - ";
inline constexpr std::string_view kGetChatUserNumberLog = "GetChatUserNumber - ";
inline constexpr std::string_view kIsChatUserBlockedLog = "IsChatUserBlocked - ";
inline constexpr std::string_view kChatSetupLog = "ChatSetup - ";

// Goes to the error log when ResumeAfterUnclosedRun switches the chat on again, after the switch
// itself has been set.
inline constexpr std::string_view kChatResumed =
    "Private chat active again: the console stopped without closing while it was on";

// The time of announcements and of the action texts.
inline constexpr std::string_view kStampFormat = "dd/mm/yyyy hh:nn:ss";

// The join message starts on a line of its own; when it is empty the SMS ends with the line break.
inline std::string WelcomeSms(std::string_view system_name, std::string_view id, std::string_view join_message) {
  return "Welcome to " + std::string(system_name) + ", your ID is " + std::string(id) + "\n" +
         std::string(join_message);
}
// One text serves every case in which Relay finds no target: an ID that is not digits, an unknown
// one, or a user who has not joined.
inline std::string NotFoundSms(std::string_view system_name) {
  return "Your message was not sent, the USER you tried to send is has not joined " + std::string(system_name) +
         " or was not found.";
}
// The recipient sees the sender's ID and not the phone number; the ID is also what an answer has
// to name, as in "user12 hello".
inline std::string RelaySms(std::string_view sender_id, std::string_view body) {
  return "User" + std::string(sender_id) + ": " + std::string(body);
}
// own_id is the user who blocks, while the SMS goes to the user being blocked.
inline std::string BlockedSms(std::string_view own_id) {
  return "USER" + std::string(own_id) + " has declined receiving further messages from you";
}
inline std::string UnBlockedSms(std::string_view own_id) {
  return "USER" + std::string(own_id) + " is now  receiving messages from you";
}
inline std::string AdminBlockSms(bool on, std::string_view system_name) {
  return std::string(on ? "Admin has blocked your number from " : "Admin has un-blocked your number from ") +
         std::string(system_name);
}

// Chat log activities.
inline std::string JoinedActivity(std::string_view id) { return "User" + std::string(id) + " has joined"; }
// Serves both the log row and, with the system name added, the announcement.
inline std::string LeftActivity(std::string_view id) { return "USER " + std::string(id) + " has left chat"; }
// target_id is what the sender typed, not a checked ID. A text without a space has none, which
// gives "UNKNOWN USER()".
inline std::string NotFoundActivity(std::string_view sender_id, std::string_view target_id) {
  return "Message from USER" + std::string(sender_id) + " to UNKNOWN USER(" + std::string(target_id) +
         "), message not sent";
}
inline std::string RelayActivity(std::string_view sender_id, std::string_view target_id) {
  return "Message from USER" + std::string(sender_id) + " to USER" + std::string(target_id);
}
inline std::string BlockActivity(std::string_view own_id, std::string_view target_id) {
  return "User" + std::string(own_id) + " blocked User" + std::string(target_id);
}
inline std::string UnBlockActivity(std::string_view own_id, std::string_view target_id) {
  return "USER" + std::string(own_id) + " un-blocked USER" + std::string(target_id);
}
// For the log row, which is written without a number, so the ID in this text is what tells whose
// block changed.
inline std::string AdminBlockActivity(bool on, std::string_view id) {
  return "ID :" + std::string(id) + (on ? " has been blocked by admin" : " has been un-blocked by admin");
}
// The chat's public wording of the same change: it names the system and is announced, while
// AdminBlockSms tells the user in person.
inline std::string AdminBlockAnnouncement(bool on, std::string_view id, std::string_view system_name) {
  return "User" + std::string(id) + (on ? " has been blocked from " : " has been un-blocked from ") +
         std::string(system_name) + " by admin";
}

// Setup.
inline constexpr std::size_t kJoinTextLimit = 320;
// JoinMessageLimit measures this text to find the room left for the join message; XX holds the
// place of the ID.
inline std::string WelcomePreview(std::string_view system_name) {
  return "Welcome 2 " + std::string(system_name) + " Your ID is XX";
}
inline constexpr std::string_view kNothingSelected = "You have not selected anything";
inline constexpr std::string_view kChatTemplateNotFound =
    "The Template File for Chat you have selected can not be found";
inline constexpr std::string_view kNameHasSpace = "The System Name can not contain spaces";
inline constexpr std::string_view kNameMissing = "Type a System Name for the chat";
// limit depends on the name being saved with the message, so a shorter name allows a longer
// message. It is 0 when the name alone fills the space.
inline std::string JoinMessageTooLong(std::size_t limit) {
  return "The Join Responce Message can be at most " + std::to_string(limit) + " characters with this System Name";
}
// Also the answer to an empty field, since IsDigitsOnly wants at least one digit.
inline constexpr std::string_view kIdNotDigits = "Type the user's ID number (digits only)";
// Also thrown for a row that has no number, and when the look-up failed, because GetChatUserNumber
// answers empty in those cases too.
inline std::string NoSuchUser(std::string_view id) { return "There is no user with the ID " + std::string(id); }

}  // namespace chat_text
}  // namespace zeb
