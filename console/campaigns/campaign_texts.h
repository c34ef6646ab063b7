// The campaign subsystem's own texts: the operator's refusals and the lines
// it logs, as the console shows and writes them, and the small text rules
// its editors share.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/program/refusal.h"

namespace zeb {

inline constexpr std::string_view kReplyToTagLog = "ReplyToTag - ";
inline constexpr std::string_view kSaveTagLog = "SaveTagBtnClick - ";
inline constexpr std::string_view kJoinGroupLog = "JoinGroup - ";
inline constexpr std::string_view kLeaveGroupLog = "LeaveGroup - ";

// The riraZEZA editor.
inline constexpr std::string_view kDeleteTagQuestion = "Delete The riraZEZA word??";
inline constexpr std::string_view kTagNotEditing = "No riraZEZA word is being added or edited";
inline constexpr std::string_view kTagEditing = "Save or cancel the riraZEZA word being edited first";
inline constexpr std::string_view kNoSuchTag = "That riraZEZA word no longer exists";

// The zivudiVEVE tab.
inline constexpr std::string_view kEnterKeyword = "You must enter a Keyword";
inline constexpr std::string_view kReservedKeyword = "This is a reserved keywork";
inline constexpr std::string_view kSelectGroupToDelete = "You must select a Group to delete";
inline constexpr std::string_view kSelectGroup = "Please select a Group";
inline constexpr std::string_view kNoSuchGroup = "That group no longer exists";
inline constexpr std::string_view kSelectedGroupExportName = "ZEB_Mobile_User_Group_";
inline constexpr std::string_view kAllGroupsExportName = "ZEB_Mobile_All_User_Group";

// The automatic replies editor.
inline constexpr std::string_view kRepliesNotEditing = "Press Edit before changing the SMS replies";

// Every reply text holds at most this many characters.
inline constexpr std::size_t kReplyTextLimit = 160;

// Throws std::invalid_argument naming the field when text is over the limit.
void CheckReplyText(std::string_view text, std::string_view field);

// Letters A to Z, a to z and digits only (empty counts).
bool IsLettersAndDigits(std::string_view text);

}  // namespace zeb
