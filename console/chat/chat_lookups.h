// The chat's look-ups in Numbers and ChatBlockedUsers, each a bound query. A
// database failure is written to the error log as the look-up's name, " - "
// and the failure text; the look-up then answers false or empty.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <string>

#include "console/core/console_context.h"

namespace zeb {

class ChatLookups {
 public:
  explicit ChatLookups(ConsoleContext& ctx) : ctx_(ctx) {}

  // number: a stored number. Its first row (lowest ID) answers, as imports
  // may have left the same number twice.
  bool ActiveChatUser(const std::string& number);
  bool IsChatUserAdminBlocked(const std::string& number);
  // The row's ID as text; empty without a row.
  std::string GetChatUserID(const std::string& number);
  // The stored number of the row with that ID; empty when the ID is empty,
  // not a whole number, unknown, or the row has no number.
  std::string GetChatUserNumber(const std::string& id);
  // True when owner has blocked other.
  bool IsChatUserBlocked(const std::string& other, const std::string& owner);

 private:
  bool Flag(std::string_view log, std::string_view column, const std::string& number);

  ConsoleContext& ctx_;
};

}  // namespace zeb
