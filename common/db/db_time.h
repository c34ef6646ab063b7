// Date/time values as the database stores them: local time as text
// "YYYY-MM-DD HH:MM:SS.mmm", so ordering and whole-day ranges are plain text
// comparisons:  Joined BETWEEN DbDayStart(d) AND DbDayEnd(d).
// Pure functions; safe from any thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"

namespace zeb {

// Local time of t, to the millisecond.
std::string ToDbTime(WallTime t);

// Inverse of ToDbTime; also accepts text without milliseconds
// ("YYYY-MM-DD HH:MM:SS"). Throws DatabaseError on anything else.
WallTime FromDbTime(std::string_view text);

// First and last instant of a calendar day, for inclusive whole-day ranges.
std::string DbDayStart(std::chrono::year_month_day day);  // "... 00:00:00.000"
std::string DbDayEnd(std::chrono::year_month_day day);    // "... 23:59:59.999"

// The local calendar day of t.
std::chrono::year_month_day LocalDay(WallTime t);

}  // namespace zeb
