// The two CSV exports of the " zivudiVEVE " tab, as the browser downloads
// them: one group's members, and every group with its members (a group
// without members once, as "+,name"). Numbers are written decoded with "+".
// Lines end with CR LF; a field is quoted only when it holds a comma, a
// quote or a line break. Throws DatabaseError.
//
// REQUIRES: loop thread.
#pragma once

#include "common/text/csv_field.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

class Database;


// "User Number,Group Name" and one line per member with a number.
std::string SelectedGroupCsv(Database& db, std::int64_t group_id, const std::string& group_name);
// "Users Number,Group Name" and one line per group and member, ordered by
// group name and then by the stored number.
std::string AllGroupsCsv(Database& db);

}  // namespace zeb
