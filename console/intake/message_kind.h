// The kinds an incoming SMS can be, decided by its first word.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

enum class MessageKind {
  kMsg,  // plain screen message, the default
  kSetName,
  kSetGender,
  kDoVote,
  kBirthday,
  kRequest,
  kPrivate,
  kJoinGroup,
  kLeaveGroup,
  kStop,
  kJoinChat,
  kLeaveChat,
  kChat,
  kBlockChat,
  kUnBlockChat,
  kRiraZeza,
};

// The kind's name as the logs and the API show it ("msg", "SetName", …).
std::string_view KindName(MessageKind kind);

// One SMS on its way through dispatch.
struct IncomingMessage {
  std::string stored_number;  // the sender in stored form
  std::string text;           // cleaned and filtered
  std::string time_text;      // the modem's time text
  std::string tag_word;       // the matched tag, for kRiraZeza only
};

}  // namespace zeb
