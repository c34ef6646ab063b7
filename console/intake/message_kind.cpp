/*
 * Turns a message kind into the fixed name that records such as the dropped-SMS log show.
 */
#include "console/intake/message_kind.h"

namespace zeb {

// The view points at a string literal, so it stays valid for the whole run. Tests compare the
// names exactly, uneven capitals included.
std::string_view KindName(MessageKind kind) {
  // Without a default label, compilers can warn when a new kind has no name here.
  switch (kind) {
    case MessageKind::kMsg: return "msg";
    case MessageKind::kSetName: return "SetName";
    case MessageKind::kSetGender: return "SetGender";
    case MessageKind::kDoVote: return "DoVote";
    case MessageKind::kBirthday: return "Birthday";
    case MessageKind::kRequest: return "Request";
    case MessageKind::kPrivate: return "Private";
    case MessageKind::kJoinGroup: return "joingroup";
    case MessageKind::kLeaveGroup: return "leavegroup";
    case MessageKind::kStop: return "Stop";
    case MessageKind::kJoinChat: return "JoinChat";
    case MessageKind::kLeaveChat: return "LeaveChat";
    case MessageKind::kChat: return "Chat";
    case MessageKind::kBlockChat: return "BlockChat";
    case MessageKind::kUnBlockChat: return "UnBlockChat";
    case MessageKind::kRiraZeza: return "riraZEZA";
  }
  // Reached only by a value that is no enumerator.
  return "msg";
}

}  // namespace zeb
