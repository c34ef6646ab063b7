/*
 * Answers questions about chat users from the Numbers and ChatBlockedUsers tables, with at most
 * one query per call and nothing cached. Results start as false or empty and change only when a
 * row is found, so an unknown number or id gives that answer too.
 */
#include "console/chat/chat_lookups.h"

#include <charconv>

#include "console/chat/chat_text.h"
#include "console/chat/chat_texts.h"

namespace zeb {

// A column name cannot be a bound parameter, which is why it is joined into the SQL while number
// is bound. When a number has several rows, the lowest ID wins, the same row GetChatUserID
// reports.
bool ChatLookups::Flag(std::string_view log, std::string_view column, const std::string& number) {
  bool set = false;
  ctx_.Guarded(log, [&] {
    // column is one of this file's own names, never outside text.
    const auto row = ctx_.db.query_one(
        "SELECT " + std::string(column) + " FROM Numbers WHERE UserNumber = ? ORDER BY ID LIMIT 1", number);
    set = row && row->at(0).as_bool();
  });
  return set;
}

bool ChatLookups::ActiveChatUser(const std::string& number) {
  return Flag(chat_text::kActiveChatUserLog, "ActiveChatUser", number);
}

bool ChatLookups::IsChatUserAdminBlocked(const std::string& number) {
  return Flag(chat_text::kAdminBlockedLog, "AdminBlocked", number);
}

std::string ChatLookups::GetChatUserID(const std::string& number) {
  std::string id;
  ctx_.Guarded(chat_text::kGetChatUserIDLog, [&] {
    if (const auto row = ctx_.db.query_one("SELECT ID FROM Numbers WHERE UserNumber = ? ORDER BY ID LIMIT 1", number))
      id = std::to_string(row->at(0).as_int());
  });
  return id;
}

std::string ChatLookups::GetChatUserNumber(const std::string& id) {
  const std::string_view digits = TrimBlanks(id);
  std::int64_t value = 0;
  if (!IsDigitsOnly(digits)) return {};
  // A text of 20 nines is all digits but overflows 64 bits, so from_chars reports an error and the
  // result is empty; "007" reads as 7.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return {};  // beyond any ID
  std::string number;
  ctx_.Guarded(chat_text::kGetChatUserNumberLog, [&] {
    if (const auto row = ctx_.db.query_one("SELECT UserNumber FROM Numbers WHERE ID = ?", value))
      number = std::string(TrimBlanks(row->at(0).as_text()));
  });
  return number;
}

// A block has a direction: the row searched for is the one where owner blocked other, and the
// values are bound in the reverse of the parameter order.
bool ChatLookups::IsChatUserBlocked(const std::string& other, const std::string& owner) {
  bool blocked = false;
  ctx_.Guarded(chat_text::kIsChatUserBlockedLog, [&] {
    blocked = ctx_.db
                  .query_one("SELECT 1 FROM ChatBlockedUsers WHERE UserNumber = ? AND BlockedNumber = ? LIMIT 1",
                             owner, other)
                  .has_value();
  });
  return blocked;
}

}  // namespace zeb
