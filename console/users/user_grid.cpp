#include "console/users/user_grid.h"

#include <array>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "console/users/number_keys.h"
#include "console/users/users_texts.h"

namespace zeb {
namespace {

struct OrderInfo {
  UserOrder order;
  std::string_view name;
  const char* page_ids;  // LIMIT ? OFFSET ?
};

// InfoOf indexes this table by the enum's value, so the entries must stand in the order UserOrder
// declares them.
constexpr std::array<OrderInfo, 5> kOrders{{
    {UserOrder::kPhoneNo, "PhoneNo", "SELECT ID FROM NumberKeys ORDER BY Shown, ID LIMIT ? OFFSET ?"},
    {UserOrder::kUserName, "UserName", "SELECT ID FROM Numbers ORDER BY ScreenName, ID LIMIT ? OFFSET ?"},
    {UserOrder::kGender, "Gender", "SELECT ID FROM Numbers ORDER BY Gender, ID LIMIT ? OFFSET ?"},
    {UserOrder::kSessionName, "SessionName", "SELECT ID FROM Numbers ORDER BY SessionName, ID LIMIT ? OFFSET ?"},
    {UserOrder::kBanned, "Banned", "SELECT ID FROM Numbers ORDER BY Banned, ID LIMIT ? OFFSET ?"},
}};

const OrderInfo& InfoOf(UserOrder order) { return kOrders[static_cast<std::size_t>(order)]; }

// The searchable columns: the statements that count around a typed text.
struct SearchColumn {
  const char* value_at;       // the value at a position
  const char* at_or_after;    // rows >= ?
  const char* before;         // rows < ?, with the NULLs that sort first
  const char* text_is_after;  // ? >= ? in the column's collation
};

constexpr SearchColumn kNumberColumn{
    "SELECT Shown FROM NumberKeys ORDER BY Shown, ID LIMIT 1 OFFSET ?",
    "SELECT count(*) FROM NumberKeys WHERE Shown >= ?",
    "SELECT (SELECT count(*) FROM NumberKeys WHERE Shown IS NULL) + "
    "(SELECT count(*) FROM NumberKeys WHERE Shown < ?)",
    "SELECT ? >= ?",
};
// The last statement compares two bound values, which bring no collation with them, so NOCASE has
// to be named there; without it "bob" and "Bob" would fall on different sides of a split.
constexpr SearchColumn kNameColumn{
    "SELECT ScreenName FROM Numbers ORDER BY ScreenName, ID LIMIT 1 OFFSET ?",
    "SELECT count(*) FROM Numbers WHERE ScreenName >= ?",
    "SELECT (SELECT count(*) FROM Numbers WHERE ScreenName IS NULL) + "
    "(SELECT count(*) FROM Numbers WHERE ScreenName < ?)",
    "SELECT ? >= ? COLLATE NOCASE",
};

std::optional<std::string> OptionalText(const Value& value) {
  if (value.is_null()) return std::nullopt;
  return value.as_text();
}

}  // namespace

std::optional<UserOrder> ParseUserOrder(std::string_view name) {
  for (const OrderInfo& info : kOrders)
    if (info.name == name) return info.order;
  return std::nullopt;
}

std::string_view UserOrderName(UserOrder order) { return InfoOf(order).name; }

std::int64_t UserGrid::Total() { return ctx_.db.query_one("SELECT count(*) FROM Numbers")->at(0).as_int(); }

std::vector<UserRow> UserGrid::Page(UserOrder order, std::int64_t offset, std::int64_t limit) {
  // The page's IDs come from the order's index alone; only those rows are read.
  nlohmann::json ids = nlohmann::json::array();
  // The arguments fill LIMIT ? OFFSET ? in that order, so limit comes before offset.
  for (const Row& row : ctx_.db.query(InfoOf(order).page_ids, limit, offset)) ids.push_back(row.at(0).as_int());
  std::vector<UserRow> rows;
  if (ids.empty()) return rows;
  // j.key is the index in the JSON array, so sorting by it restores the page's order, which the
  // join does not promise. The inner join drops an ID with no Numbers row, while the left join
  // keeps a guest who has no key yet.
  Statement read = ctx_.db.prepare(
      "SELECT n.ID, n.UserNumber, n.ScreenName, n.Gender, n.SessionName, n.Banned, k.Shown "
      "FROM json_each(?) j JOIN Numbers n ON n.ID = j.value LEFT JOIN NumberKeys k ON k.ID = n.ID ORDER BY j.key");
  read.bind(1, ids.dump());
  while (read.step()) {
    const Value shown = read.column(6);
    // Without a decoded key the number is worked out from the stored UserNumber.
    rows.push_back(UserRow{.id = read.column(0).as_int(),
                           .number = shown.is_null() ? ShownNumber(read.column(1).as_text()) : shown.as_text(),
                           .name = OptionalText(read.column(2)),
                           .gender = OptionalText(read.column(3)),
                           .session = OptionalText(read.column(4)),
                           .banned = read.column(5).as_bool()});
  }
  return rows;
}

UserGrid::Split& UserGrid::SplitOf(UserOrder order) {
  Split& split = splits_[order == UserOrder::kPhoneNo ? 0 : 1];
  // The split is looked up once and kept until Refresh sets position back to -1. With 1000 guests
  // the position is 270 and the value is that of the row there.
  if (split.position < 0) {
    const SearchColumn& column = order == UserOrder::kPhoneNo ? kNumberColumn : kNameColumn;
    // Counting ">=" costs about a third of counting "<" per row: split where
    // both sides cost about the same.
    split.position = Total() * 27 / 100;
    const auto at = ctx_.db.query_one(column.value_at, split.position);
    split.value = at ? at->at(0).as_text() : "";
    // Position 0 means there is no usable value to compare with, because the table is empty or the
    // row there holds NULL. Find then counts from the upper end.
    if (!at || at->at(0).is_null()) split.position = 0;
  }
  return split;
}

std::int64_t UserGrid::Find(UserOrder order, const std::string& text) {
  // An emptied field goes back to the first row, guests without a name too.
  if (text.empty()) return 0;
  const SearchColumn& column = order == UserOrder::kPhoneNo ? kNumberColumn : kNameColumn;
  const Split& split = SplitOf(order);
  // The comparison is left to SQLite so that it follows the same collation as the counts.
  const bool upper = split.position == 0 || ctx_.db.query_one(column.text_is_after, text, split.value)->at(0).as_bool();
  // Rows at or after the text form the end of the order, so the rest is the position: 1000 guests
  // with 400 at or after give 600. When none is, the result is Total().
  if (upper) return Total() - ctx_.db.query_one(column.at_or_after, text)->at(0).as_int();
  // NULL never satisfies "<", yet those rows sort first, so the statement adds them; otherwise the
  // position would be too low by their number.
  return ctx_.db.query_one(column.before, text)->at(0).as_int();
}

bool UserGrid::ToggleBan(std::int64_t id) {
  const auto row = ctx_.db.query_one("SELECT Banned FROM Numbers WHERE ID = ?", id);
  if (!row) throw Refusal(std::string(kUserGone));
  const bool banned = !row->at(0).as_bool();
  ctx_.db.execute("UPDATE Numbers SET Banned = ? WHERE ID = ?", banned, id);
  Changed();
  return banned;
}

void UserGrid::SetScreenName(std::int64_t id, const std::string& name) {
  if (name.empty()) return;
  std::int64_t changed = 0;
  try {
    changed = ctx_.db.execute("UPDATE Numbers SET ScreenName = ? WHERE ID = ?", name, id);
  } catch (const DatabaseError& failure) {
    if ((failure.code() & 0xff) == SQLITE_CONSTRAINT) throw Refusal(std::string(kNameTooLong));
    throw;
  }
  if (changed == 0) throw Refusal(std::string(kUserGone));
  Changed();
}

void UserGrid::SetGender(std::int64_t id, const std::string& gender) {
  if (gender != "Male" && gender != "Female") throw Refusal(std::string(kSelectGender));
  if (ctx_.db.execute("UPDATE Numbers SET Gender = ? WHERE ID = ?", gender, id) == 0)
    throw Refusal(std::string(kUserGone));
  Changed();
}

void UserGrid::DeleteUser(std::int64_t id) {
  const std::int64_t removed = ctx_.db.execute("DELETE FROM Numbers WHERE ID = ?", id);
  if (removed == 0) throw Refusal(std::string(kUserGone));
  ctx_.counters.UserCount -= static_cast<int>(removed);
  Changed();
  ctx_.RefreshCounts();
}

void UserGrid::Changed() { ctx_.notifier.Changed("users"); }

}  // namespace zeb
