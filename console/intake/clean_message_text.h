// The first step of the intake: every occurrence, in any case, of "\", then
// "drop table", then "exec", then "';" is removed from an incoming text, each
// removal running over the result of the one before. It is visible
// behaviour (guests see *Executive* arrive as *utive*); the database is
// protected by parameterised statements, not by this.
// Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

std::string CleanMessageText(std::string_view text);

}  // namespace zeb
