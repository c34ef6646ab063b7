// The user grid's reads and the operator's edits of one guest, straight on
// Numbers (and NumberKeys for the shown number): pages in any of the five
// orders, the row a search moves to, ban, rename, gender and delete. The
// grid never holds a copy of the table, so a million guests cost one page.
//
// Every order ends on ID, so rows with equal values keep one order between
// pages. Reads assume the number keys are decoded (NumberKeys); a key still
// waiting sorts first.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/console_context.h"

namespace zeb {

// The working copy's orders, by the names it gave them, and the Session
// Name column's.
enum class UserOrder { kPhoneNo, kUserName, kGender, kSessionName, kBanned };
// "PhoneNo", "UserName", "Gender", "SessionName", "Banned"; nullopt otherwise.
std::optional<UserOrder> ParseUserOrder(std::string_view name);
std::string_view UserOrderName(UserOrder order);

struct UserRow {
  std::int64_t id = 0;  // ID of the Numbers row
  std::string number;   // "+" and the decoded number
  std::optional<std::string> name;
  std::optional<std::string> gender;
  std::optional<std::string> session;
  bool banned = false;
};

class UserGrid {
 public:
  explicit UserGrid(ConsoleContext& ctx) : ctx_(ctx) {}
  UserGrid(const UserGrid&) = delete;
  UserGrid& operator=(const UserGrid&) = delete;

  std::int64_t Total();
  // Up to limit rows from position offset (0 = first) in order.
  std::vector<UserRow> Page(UserOrder order, std::int64_t offset, std::int64_t limit);
  // The position of the first row, in order, whose number (kPhoneNo) or
  // screen name (kUserName) is equal to or after text; Total() when none
  // is; 0 for an empty text. REQUIRES: order is kPhoneNo or kUserName.
  std::int64_t Find(UserOrder order, const std::string& text);
  // Forgets the split points Find counts from (the panel opens afresh).
  void Refresh() { splits_[0] = splits_[1] = Split{}; }

  // Each throws Refusal (kUserGone) when the row has gone meanwhile,
  // DatabaseError on a failing statement.
  // Ban / Un-ban User: the new flag.
  bool ToggleBan(std::int64_t id);
  // An empty name does nothing; a name beyond the field's 25 characters is
  // refused (kNameTooLong).
  void SetScreenName(std::int64_t id, const std::string& name);
  // "Male" or "Female"; anything else is refused (kSelectGender).
  void SetGender(std::int64_t id, const std::string& gender);
  // Only the Numbers row goes; the guest total follows.
  void DeleteUser(std::int64_t id);

 private:
  struct Split {
    std::string value;
    std::int64_t position = -1;  // -1: not known
  };
  // Find counts from whichever end of the index is nearer: a value about a
  // quarter in, whose position is known.
  Split& SplitOf(UserOrder order);
  void Changed();

  ConsoleContext& ctx_;
  Split splits_[2];
};

}  // namespace zeb
