// ClassifyMessage: the kind of an incoming SMS from its first word. The tests
// run in a fixed order on the trimmed text, each on its own and without
// regard to case, and every test that matches sets the kind, so the last
// matching test wins (a text equal to an active tag is always a tag
// message). A blank group keyword matches no message.
// Pure; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/intake/message_kind.h"

namespace zeb {

struct ClassifyKeywords {
  std::string_view join_group;              // setting JoinGroup
  std::string_view leave_group;             // setting LeaveGroup
  std::span<const std::string> active_tags;  // ActiveTags, in list order
};

struct Classification {
  MessageKind kind = MessageKind::kMsg;
  std::string tag_word;  // the matched tag, for kRiraZeza only
};

Classification ClassifyMessage(std::string_view text, const ClassifyKeywords& keywords);

}  // namespace zeb
