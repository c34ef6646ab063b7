/*
 * Builds the recipient lists and the picker contents from the database and the sessions file. Both
 * recipient queries end in NumbersOf, which keeps the row order, so the ORDER BY of each query
 * decides who is sent to first.
 */
#include "bulksender/engine/recipients.h"

#include "common/db/db_time.h"
#include "common/settings/sessions.h"

namespace zeb {
namespace {

std::vector<std::string> NumbersOf(const std::vector<Row>& rows) {
  std::vector<std::string> numbers;
  numbers.reserve(rows.size());
  for (const Row& row : rows) numbers.push_back(row["UserNumber"].as_text());
  return numbers;
}

}  // namespace

// Each condition adds its placeholders and its values together, because values are bound by
// position. With a session and a range the order is session, start of the first day, end of the
// last day; with kAllSessions and no range nothing is bound.
std::vector<std::string> SessionRecipients(Database& db, std::string_view session,
                                           const std::optional<DateRange>& range) {
  std::string sql = "SELECT UserNumber FROM Numbers WHERE Banned = 0";
  std::vector<Value> params;
  if (session != kAllSessions) {
    sql += " AND SessionName = ?";
    params.emplace_back(session);
  }
  if (range) {
    // Two fixed column names; the dates are parameters.
    sql += range->field == DateField::Joined ? " AND Joined BETWEEN ? AND ?" : " AND LastUsed BETWEEN ? AND ?";
    params.emplace_back(DbDayStart(range->from));
    params.emplace_back(DbDayEnd(range->to));
  }
  sql += " ORDER BY ID ASC";
  return NumbersOf(db.query_params(sql, params));
}

std::optional<std::vector<std::string>> GroupRecipients(Database& db, std::string_view group) {
  std::optional<Row> found = db.query_one("SELECT ID FROM GroupNames WHERE GroupName = ?", group);
  // Keeps an unknown group apart from a known one without members, which gives an empty list.
  if (!found) return std::nullopt;
  return NumbersOf(
      db.query("SELECT UserNumber FROM UserGroups WHERE GroupID = ? ORDER BY rowid ASC", (*found)["ID"].as_int()));
}

std::vector<std::string> GroupNames(Database& db) {
  std::vector<std::string> names;
  for (const Row& row : db.query("SELECT GroupName FROM GroupNames ORDER BY GroupName ASC")) {
    names.push_back(row["GroupName"].as_text());
  }
  return names;
}

std::vector<std::string> SessionPickerItems(const IniFile& sessions) {
  std::vector<std::string> items{std::string(kAllSessions)};
  for (std::string& name : ReadSessionNames(sessions)) items.push_back(std::move(name));
  return items;
}

}  // namespace zeb
