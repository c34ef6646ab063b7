// The console's fixed statements in SQLite's dialect; the message states
// in them come from message_state.h. Values from outside
// never go into these texts: ChatLogQuery takes the session stamp as
// parameter 1, and DisplayMsgQuery only formats a count.
//
// Dialect notes for statements written elsewhere: random order is
// "ORDER BY random()"; "TOP n" is "LIMIT n" at the end; the engine (3.39 or
// later) supports RIGHT JOIN; "DELETE * FROM t" is "DELETE FROM t".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zeb::queries {

// The moderation list.
extern const std::string AuthQuery;

// Messages waiting for the screen.
extern const std::string MsgStackQuery;

// The n newest messages of the screen list, newest first. A row's TimeStamp
// is its arrival time until the rotation moves it onto the list and stamps
// the time it entered; rows with equal TimeStamp come newest id first, so
// the order is stable.
// REQUIRES: n >= 1 (throws std::invalid_argument otherwise).
std::string DisplayMsgQuery(int n);
// Feeds the operator's grid of displayed messages; the same text.
std::string DisplayMsgGridQuery(int n);

inline constexpr std::string_view NumbersQuery =
    "SELECT * FROM Numbers ORDER BY UserNumber ASC";

// Starting text of the user-database search, replaced by the searches.
inline constexpr std::string_view DBSearchQuery = "SELECT * FROM Numbers";

// Chat log of one session. Parameter 1: the session stamp.
inline constexpr std::string_view ChatLogQuery =
    "SELECT * FROM ChatLogs WHERE ChatSessionID = ? ORDER BY ID ASC";

// Run at close, in this order: queued-but-unshown messages go back to
// moderation, the screen list is emptied, everybody leaves the chat.
extern const std::string CloseReturnStackToAuth;
extern const std::string CloseClearScreenList;
inline constexpr std::string_view CloseLeaveChat = "UPDATE Numbers SET ActiveChatUser = 0";
extern const std::array<std::string_view, 3> ClosingStatements;

}  // namespace zeb::queries
