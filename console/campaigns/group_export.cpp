#include "console/campaigns/group_export.h"

#include "common/db/database.h"
#include "common/encoder/stored_text.h"

namespace zeb {
namespace {

std::string Line(const std::string& stored_number, const std::string& group_name) {
  // The number is written with its "+" (one field, checked as a whole).
  return CsvField("+" + DecodeStoredText(stored_number)) + "," + CsvField(group_name) + "\r\n";
}

}  // namespace

std::string SelectedGroupCsv(Database& db, std::int64_t group_id, const std::string& group_name) {
  std::string csv = "User Number,Group Name\r\n";
  for (const Row& row : db.query("SELECT UserNumber FROM UserGroups WHERE GroupID = ? ORDER BY rowid", group_id)) {
    const std::string number = row.at(0).as_text();
    // A blank number is dropped here, while AllGroupsCsv lets one through so that a group without
    // members keeps its line.
    if (!number.empty()) csv += Line(number, group_name);
  }
  return csv;
}

std::string AllGroupsCsv(Database& db) {
  std::string csv = "Users Number,Group Name\r\n";
  // Every group with each member, and a group without members once.
  for (const Row& row : db.query(
           "SELECT UserGroups.UserNumber, GroupNames.GroupName FROM GroupNames LEFT JOIN UserGroups "
           "ON UserGroups.GroupID = GroupNames.ID ORDER BY GroupNames.GroupName, UserGroups.UserNumber"))
    csv += Line(row.at(0).as_text(), row.at(1).as_text());
  return csv;
}

}  // namespace zeb
