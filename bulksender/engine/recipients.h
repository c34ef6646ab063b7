// Who a bulk SMS goes to: the stored numbers of one session's guests (or of
// every session), optionally narrowed to a date range, or of one
// zivudiVEVE group's members, read from the shared database. Numbers come
// in their stored form, in the order of the rows (oldest first).
//
// REQUIRES: the thread that owns the Database. Throws DatabaseError.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/database.h"
#include "common/ini/ini_file.h"

namespace zeb {

// The session picker's first item: every session.
inline constexpr std::string_view kAllSessions = "** All **";

enum class DateField { Joined, LastUsed };

// Whole days, both included: from 00:00:00 to 23:59:59.
struct DateRange {
  DateField field = DateField::Joined;
  std::chrono::year_month_day from, to;
};

// Guests who are not banned, of session (kAllSessions: of every session),
// within range when given. A range whose start is after its end selects
// nobody.
std::vector<std::string> SessionRecipients(Database& db, std::string_view session,
                                           const std::optional<DateRange>& range);

// Every member of the group, banned or not; nullopt when no group has that
// name.
std::optional<std::vector<std::string>> GroupRecipients(Database& db, std::string_view group);

// The group picker: every group name, ascending.
std::vector<std::string> GroupNames(Database& db);

// The session picker: kAllSessions, then the names of "sessions.ini" sorted.
std::vector<std::string> SessionPickerItems(const IniFile& sessions);

}  // namespace zeb
