// Hands the intake's "Birthday", "Request" and "Private" messages to the
// operator's request lists, as "From: " + the sender's screen name + " - " +
// the text after the keyword. The intake refreshes the counts afterwards.
//
// REQUIRES: loop thread; ctx and lists outlive the table's use.
#pragma once

#include <string>

#include "console/core/console_context.h"
#include "console/intake/dispatch_table.h"
#include "console/moderation/request_lists.h"

namespace zeb {

void RegisterRequestListDispatch(DispatchTable& table, ConsoleContext& ctx, RequestLists& lists);

// The list entry for a text of that kind. The keyword is counted from the
// text's first non-blank character, where the classifier found it.
// REQUIRES: kind is kBirthday, kRequest or kPrivate.
std::string RequestEntry(RequestListKind kind, const std::string& screen_name, const std::string& text);

}  // namespace zeb
